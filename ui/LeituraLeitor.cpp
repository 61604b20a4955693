// The barcode/CMC-7 reading: its toggle and its tick routine.
#include "DesignPrincipal.h"
#include "LUMQSB32.h"
#include "Leituras.h"
#include "LinhaLeitura.h"
#include "Protocolo.h"
#include "pasPrincipal.h"

namespace {

constexpr unsigned kIntervaloLeitor = 10;  // ms

constexpr wchar_t kLegendaDesarmar[] = L"Desativar Leitura Código Barras/CMC-7";
// The caption a reading leaves when it ends without a code.
constexpr wchar_t kLegendaSemCodigo[] = L"Ativar Leitura Código Barras";

// The reader's own stop: outside any frame, no more ticks.
void ParaLeitor(TfrmPrincipal& form) {
  form.Timer1->Tag = 0;
  form.Timer1->SetEnabled(false);
}

// A reading that ended without a code: its caption, then its box (the timer
// is already off, so no tick runs under the box).
void AvisaFimSemCodigo(TfrmPrincipal& form, const wchar_t* texto, UINT icone) {
  form.btnLerLeitor->SetCaption(kLegendaSemCodigo);
  vcl::Application->MessageBox(texto, L"Atenção", MB_OK | icone);
}

}  // namespace

void TfrmPrincipal::btnLerLeitorClick(vcl::TObject*) {
  ModoTeclado = false;
  if (Timer1->Enabled()) {
    btnLerLeitor->SetCaption(kLegendaLerLeitor);
    Timer1->SetEnabled(false);
    return;
  }
  NovaLeitura();
  btnLerLeitor->SetCaption(kLegendaDesarmar);
  Timer1->SetOnTimer({this, &TfrmPrincipal::LerRespostaLeitor});
  Timer1->SetInterval(kIntervaloLeitor);
  Timer1->SetEnabled(true);
  // A frame cut short earlier (by a toggle or by "Encerrar Comunicação")
  // must not carry its bytes into this reading.
  Timer1->Tag = 0;
  BufferResposta = '>';
  InicioLeitura = vcl::Now();
  Lumarq_KOVA_LeituraCodigoBarras(TerminalDoInicio(*this));
}

// One byte per tick: the frame STX code ETX, or ESC (aborted on the
// terminal), or 1 (the terminal's own time-out); the software time-out ends a
// reading that gets none of them.
void TfrmPrincipal::LerRespostaLeitor(vcl::TObject*) {
  auto terminal = TerminalDoTick(*this);
  if (!terminal) return;
  char byte = static_cast<char>(Lumarq_KOVA_LerBuffer(*terminal));

  if (Timer1->Tag == 1 && byte != device::kEtx) BufferResposta += byte;
  if (byte == device::kStx) Timer1->Tag = 1;

  bool terminalRespondeu = false;
  if (byte == device::kEtx) {
    ParaLeitor(*this);
    BufferResposta += '<';
    mmoMensagem->AppendLine(LinhaDaLeitura(BufferResposta));
    terminalRespondeu = true;
  }
  if (byte == device::kEsc) {
    ParaLeitor(*this);
    terminal = TerminalDoTick(*this);
    if (!terminal) return;
    // The byte after the ESC is consumed here; a 1 still reports its time-out below.
    byte = static_cast<char>(Lumarq_KOVA_LerBuffer(*terminal));
    AvisaFimSemCodigo(*this, L"Abortado através da tecla ESC !", MB_ICONINFORMATION);
    terminalRespondeu = true;
  }
  if (byte == device::kTimeoutLeitor) {
    ParaLeitor(*this);
    terminal = TerminalDoTick(*this);
    if (!terminal) return;
    Lumarq_KOVA_LerBuffer(*terminal);  // what follows the 1 is dropped
    AvisaFimSemCodigo(*this, L"Timeout na leitura dos dados !", MB_ICONERROR);
    terminalRespondeu = true;
  }
  // A reading the terminal ended in this tick is over, reported or complete:
  // it is not also a software time-out, however long its box stayed open.
  if (!terminalRespondeu && TempoEsgotado()) {
    ParaLeitor(*this);
    AvisaFimSemCodigo(*this, L"Timeout na leitura - Software !", MB_ICONERROR);
  }
}
