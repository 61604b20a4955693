// The terminal data query: the request and its tick routine, which takes one
// byte of the reply per tick and lists the reply's lines in the log.
#include "LUMQSB32.h"
#include "Leituras.h"
#include "LinhaResposta.h"
#include "Protocolo.h"
#include "pasPrincipal.h"

namespace {

constexpr unsigned kPeriodoMs = 10;

}  // namespace

// "Verificar Dados Terminal": every click starts the query afresh, whatever
// the timer was doing.
void TfrmPrincipal::btnStatusClick(vcl::TObject*) {
  NovaLeitura();
  InicioLeitura = vcl::Now();
  mmoMensagem->Clear();
  BufferResposta.clear();
  Timer1->SetOnTimer({this, &TfrmPrincipal::LerRespostaStatus});
  Timer1->Tag = 0;
  Timer1->SetInterval(kPeriodoMs);
  Timer1->SetEnabled(true);
  // The timer already runs: when the terminal number is not valid, the ticks
  // wait for it to become so.
  Lumarq_KOVA_VersaoFirmware(TerminalDoInicio(*this));
}

void TfrmPrincipal::LerRespostaStatus(vcl::TObject*) {
  const auto terminal = TerminalDoTick(*this);
  if (!terminal) return;
  const char byte = static_cast<char>(Lumarq_KOVA_LerBuffer(*terminal) & 0xFF);

  if (Timer1->Tag == 1 && byte != device::kEtx) BufferResposta += byte;
  if (byte == device::kStx) Timer1->Tag = 1;
  if (byte == device::kCr) {
    mmoMensagem->AppendLine(LinhaResposta(BufferResposta));
    BufferResposta.clear();
  }
  if (byte == device::kEtx) {
    // Text after the last line end still belongs to the reply.
    if (const auto resto = LinhaResposta(BufferResposta); !resto.empty()) mmoMensagem->AppendLine(resto);
    BufferResposta.clear();
    Timer1->Tag = 0;
    Timer1->SetEnabled(false);
    return;  // the reply is complete, however long it took
  }
  if (TempoEsgotado()) {
    Timer1->Tag = 0;
    Timer1->SetEnabled(false);
    vcl::Application->MessageBox(L"Erro de time-out na leitura dos bytes !", L"Erro", MB_OK | MB_ICONINFORMATION);
  }
}
