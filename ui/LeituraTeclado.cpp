// The keyboard/CCD reading: its toggle and its tick routine.
#include "Clock.h"
#include "DesignPrincipal.h"
#include "LUMQSB32.h"
#include "Leituras.h"
#include "pasPrincipal.h"

namespace {

// Most bytes one tick takes: far more than any keypad or CCD burst.
constexpr int kMaximoBytesPorTick = 512;

// Longest a tick goes on taking bytes. A real library may spend a
// millisecond or more on each call, so the byte bound alone could hold the
// window for seconds; with this budget a message waits at most about this
// long (plus one byte's two calls and the log's append), and about half of
// it at the median. Less would drain too slowly: each tick also pays for one
// append to the log, 10 to 14 ms under Wine, whose default theme redraws the
// log's scroll bar slowly at each change.
constexpr std::int64_t kOrcamentoTickUs = 45'000;

}  // namespace

void TfrmPrincipal::btnLerTecladoClick(vcl::TObject*) {
  ModoTeclado = true;
  if (Timer1->Enabled()) {
    btnLerTeclado->SetCaption(kLegendaLerTeclado);
    Timer1->SetEnabled(false);
    return;
  }
  btnLerTeclado->SetCaption(L"Desativar Leitura Teclado/CCD");
  Timer1->SetOnTimer({this, &TfrmPrincipal::Timer1Timer});
  Timer1->SetEnabled(true);
}

// Drains what the keypad/CCD sent: each byte is echoed on the terminal's
// display as it is taken, up to the zero byte, which is echoed too (as an
// empty text) and ends the tick. A line that never goes quiet cannot hold the
// window: the tick also ends after kMaximoBytesPorTick bytes or when its time
// budget is spent, and what is left goes on at the next tick, which then
// comes without waiting a whole period.
void TfrmPrincipal::Timer1Timer(vcl::TObject*) {
  // The tick's bytes go to the end of the log together, once: the caret and
  // the view follow the newest key, a tick with nothing pending leaves the
  // log alone, and a burst costs the log one change, not one per byte.
  vcl::AnsiString recebidos;
  const std::int64_t inicio = vcl::Microssegundos();
  for (int tomados = 0; tomados < kMaximoBytesPorTick; ++tomados) {
    if (tomados > 0 && vcl::Microssegundos() - inicio >= kOrcamentoTickUs) {
      Timer1->AdiantaProximoTick();
      break;
    }
    auto terminal = TerminalDoTick(*this);
    if (!terminal) break;
    const char byte = static_cast<char>(Lumarq_KOVA_LerBuffer(*terminal));

    terminal = TerminalDoTick(*this);
    if (!terminal) break;
    const char eco[] = {byte, '\0'};
    Lumarq_KOVA_EscreveDisplay(*terminal, eco);

    if (byte == '\0') break;
    recebidos += byte;
  }
  if (!recebidos.empty()) mmoMensagem->AppendText(recebidos);
}
