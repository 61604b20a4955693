// The panel's two forms, full and compact, and its place beside the
// program's window or where the operator last left it.
#include "JanelaPainel.h"

#include <optional>

#include "DesignPainel.h"
#include "LugarDoPainel.h"

namespace kova::painel {

// The outer window size for a form at the current dpi_: the design's client size is scaled, then
// grown by the frame the window styles add. Posiciona asks for it before a form is applied and
// DefineForma sizes the window with it, so dpi_ must already be up to date, as MudaDpi sees to.
SIZE Painel::TamanhoDaJanela(Forma forma) const {
  const RECT cliente{0, 0, Escala(forma == Forma::Completa ? kLarguraCliente : kLarguraClienteCompacta),
                     Escala(forma == Forma::Completa ? kAlturaCliente : kAlturaClienteCompacta)};
  const RECT retangulo = win::JanelaEmVoltaDe(cliente, kEstilo, kEstiloEstendido, dpi_);
  return SIZE{retangulo.right - retangulo.left, retangulo.bottom - retangulo.top};
}

namespace {

// The place the operator last put the panel in, when it still lies whole on
// one of the screens' work areas.
std::optional<Lugar> LugarNaTela(const std::optional<Lugar>& lugar, SIZE tamanho) {
  if (!lugar) return std::nullopt;
  const RECT retangulo{lugar->canto.x, lugar->canto.y, lugar->canto.x + tamanho.cx, lugar->canto.y + tamanho.cy};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // A place on a screen that is no longer connected gives null here, not the nearest screen.
  const HMONITOR tela = MonitorFromRect(&retangulo, MONITOR_DEFAULTTONULL);
  if (tela == nullptr || !GetMonitorInfoW(tela, &monitor)) return std::nullopt;
  RECT dentro{};
  IntersectRect(&dentro, &retangulo, &monitor.rcWork);
  // The intersection equals the rectangle only when the whole panel lies inside the work area.
  // With a work area ending at x = 1920, a panel 480 wide at x = 1500 would end at 1980 and be
  // turned down, as is one that straddles two screens.
  if (!EqualRect(&dentro, &retangulo)) return std::nullopt;
  return lugar;
}

}  // namespace

void Painel::Posiciona(HWND principal, bool movel) {
  const std::optional<Lugar> lembrado = LugarLembrado();
  // The test needs the size of the remembered form, since the compact one may fit where the full
  // one does not. The empty SIZE is never used, because LugarNaTela returns first when nothing is
  // remembered.
  if (const auto lugar = LugarNaTela(lembrado, lembrado ? TamanhoDaJanela(lembrado->forma) : SIZE{})) {
    DefineForma(lugar->forma);
    SetWindowPos(janela_, nullptr, lugar->canto.x, lugar->canto.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // Without a program window this falls back to the primary screen.
  GetMonitorInfoW(MonitorFromWindow(principal, MONITOR_DEFAULTTOPRIMARY), &monitor);
  std::optional<RECT> programa;
  if (principal != nullptr) {
    programa.emplace();
    GetWindowRect(principal, &*programa);
  }
  const Disposicao disposicao = Dispoe(programa, movel && principal != nullptr, TamanhoDaJanela(Forma::Completa),
                                       TamanhoDaJanela(Forma::Compacta), monitor.rcWork);
  // The program's window moves only when Dispoe returns a place for it, and keeps its size.
  if (disposicao.programa) {
    SetWindowPos(principal, nullptr, disposicao.programa->x, disposicao.programa->y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  DefineForma(disposicao.forma);
  SetWindowPos(janela_, nullptr, disposicao.painel.x, disposicao.painel.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The compact form keeps the controls at the top (terminal, display, keypad,
// reader) and hides the rest behind the form's button.
void Painel::DefineForma(Forma forma) {
  // Kept for MudaDpi, which applies the form again, and for the place saved after a move.
  forma_ = forma;
  for (const ControleCriado& controle : controles_) {
    const LinhaDesign& linha = *controle.linha;
    // Positions start from the design values each time, not from the current ones, so repeated
    // switches add up no rounding.
    const std::optional<RECT> lugar =
        forma == Forma::Completa
            ? RECT{linha.left, linha.top, linha.left + linha.width, linha.top + linha.height}
            : NaFormaCompacta(linha);
    if (!lugar) {
      ShowWindow(controle.janela, SW_HIDE);
      continue;
    }
    // SWP_SHOWWINDOW brings back a control that the compact form had hidden.
    SetWindowPos(controle.janela, nullptr, Escala(lugar->left), Escala(lugar->top),
                 Escala(lugar->right - lugar->left), Escala(lugar->bottom - lugar->top),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  const SIZE tamanho = TamanhoDaJanela(forma);
  SetWindowPos(janela_, nullptr, 0, 0, tamanho.cx, tamanho.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  // The button names the form it leads to, not the present one.
  SetWindowTextW(Controle(kForma), forma == Forma::Completa ? L"Compacto" : L"Completo");
}

}  // namespace kova::painel
