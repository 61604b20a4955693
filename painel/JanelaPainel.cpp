// The panel's window: its window procedure and the creation of its
// controls. What the controls do is in ComandosPainel.cpp, its two forms and
// its place in FormaPainel.cpp, its recordings in GravacoesPainel.cpp, its
// views in VistasPainel.cpp.
#include "JanelaPainel.h"

#include "DesignPainel.h"
#include "DisplayLcd.h"
#include "FonteDoPainel.h"
#include "LugarDoPainel.h"
#include "ObjetoDaJanela.h"
#include "ThreadDoPainel.h"

namespace kova::painel {
namespace {

constexpr UINT kPeriodoAtualiza = 100;  // ms
constexpr UINT kPeriodoPisca = 500;     // ms
constexpr int kTerminaisNoSeletor = 4;  // 0 to 3; others are added when addressed
constexpr int kLarguraDaLista = 900;    // the trace view scrolls sideways up to this, at 96 pixels per inch

}  // namespace

HINSTANCE Modulo() {
  HMODULE modulo = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Modulo), &modulo);
  return modulo;
}

Painel* PainelDaJanela(HWND janela) { return win::ObjetoDaJanela<Painel>(janela); }

LRESULT CALLBACK Painel::Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  // At WM_NCCREATE the window takes the object over from its creator's
  // std::unique_ptr, whose address is CreateWindowExW's last argument.
  Painel* aoCriar = nullptr;
  if (mensagem == WM_NCCREATE)
    aoCriar = static_cast<std::unique_ptr<Painel>*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)->release();
  Painel* painel = win::ObjetoDaJanela(janela, mensagem, aoCriar);
  if (painel == nullptr) return DefWindowProcW(janela, mensagem, wParam, lParam);
  if (mensagem == WM_NCCREATE) painel->janela_ = janela;
  if (mensagem == WM_NCDESTROY) {
    HWND esperada = janela;
    janelaPainel.compare_exchange_strong(esperada, nullptr);
    delete painel;
    AoDestruirPainel();
    return DefWindowProcW(janela, mensagem, wParam, lParam);
  }
  // Nothing may escape into the program's message loop.
  try {
    return painel->Trata(mensagem, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(janela, mensagem, wParam, lParam);
  }
}

LRESULT Painel::Trata(UINT mensagem, WPARAM wParam, LPARAM lParam) {
  switch (mensagem) {
    case WM_CREATE:
      navegacao_ = std::make_unique<NavegacaoDoPainel>(janela_);
      CriaControles();
      SetTimer(janela_, kAtualiza, kPeriodoAtualiza, nullptr);
      SetTimer(janela_, kPisca, kPeriodoPisca, nullptr);
      Atualiza(true);
      return 0;
    case WM_TIMER:
      if (wParam == kAtualiza) {
        Atualiza();
      } else if (wParam == kPisca) {
        PiscaDisplay(Controle(kDisplay));
      }
      return 0;
    case WM_COMMAND:
      Comando(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CHAR:  // from the panel and from its display
      Tecla(static_cast<wchar_t>(wParam));
      return 0;
    // A task-modal message box of the program disables every top-level
    // window of the thread; the panel stays usable under it.
    case WM_ENABLE:
      if (!wParam) EnableWindow(janela_, TRUE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND foco = GetFocus();
        if (foco != nullptr && IsChild(janela_, foco)) foco_ = foco;
      } else {
        SetFocus(foco_ != nullptr && IsWindow(foco_) ? foco_ : Controle(kDisplay));
      }
      return 0;
    case WM_CLOSE:  // the panel comes back with KovaSim_MostraPainel
      FechaPeloOperador(janela_);
      return 0;
    case WM_EXITSIZEMOVE: {  // the operator has moved the panel: its place for the next run
      RECT retangulo{};
      GetWindowRect(janela_, &retangulo);
      LembraLugar({POINT{retangulo.left, retangulo.top}, forma_});
      return 0;
    }
    // The panel moved to a screen of another DPI, in a program aware of
    // each screen's own (the system sends this only to such a program).
    case WM_DPICHANGED:
      MudaDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case kMensagemAtualiza:
      Atualiza(true);
      return 0;
    case kMensagemFecha:
      DestroyWindow(janela_);
      return 0;
  }
  return DefWindowProcW(janela_, mensagem, wParam, lParam);
}

void Painel::CriaControles() {
  dpi_ = win::DpiDaJanela(janela_);
  CriaFontes();

  const HINSTANCE modulo = Modulo();
  for (const LinhaDesign& linha : DesignPainel()) {
    HWND controle = CreateWindowExW(linha.estiloEstendido, linha.classe, linha.texto,
                                    linha.estilo | WS_CHILD | WS_VISIBLE, Escala(linha.left), Escala(linha.top),
                                    Escala(linha.width), Escala(linha.height), janela_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(linha.id)), modulo, nullptr);
    const HFONT fonte = linha.fonte == FonteDoControle::Fixa ? fonteFixa_.get() : fonteTexto_.get();
    SendMessageW(controle, WM_SETFONT, reinterpret_cast<WPARAM>(fonte), FALSE);
    controles_.push_back({controle, &linha});
  }
  DefineDpiDoDisplay(Controle(kDisplay), dpi_);

  for (int terminal = 0; terminal < kTerminaisNoSeletor; ++terminal) SelecionaTerminal(terminal);
  SelecionaTerminal(0);
  for (const wchar_t* codigo : CodigosDeExemplo())
    SendMessageW(Controle(kCodigo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(codigo));
  SendMessageW(Controle(kCodigo), CB_SETCURSEL, 0, 0);
  for (const OpcaoDeRitmo& opcao : RitmosDaReproducao())
    SendMessageW(Controle(kRitmo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(opcao.texto));
  SendMessageW(Controle(kRitmo), CB_SETCURSEL, 0, 0);
  SendMessageW(Controle(kChamadas), LB_SETHORIZONTALEXTENT, Escala(kLarguraDaLista), 0);
}

void Painel::CriaFontes() {
  fonteTexto_ = FonteDoPainel(dpi_);
  fonteFixa_ = win::CriaFonte(L"Courier New", Escala(-12), FW_NORMAL, FIXED_PITCH | FF_MODERN);
}

void Painel::MudaDpi(int dpi, const RECT& sugerido) {
  if (dpi <= 0) return;
  dpi_ = dpi;
  // The children take the new fonts before the old ones go.
  win::Fonte texto = std::move(fonteTexto_);
  win::Fonte fixa = std::move(fonteFixa_);
  CriaFontes();
  for (const ControleCriado& controle : controles_) {
    const HFONT fonte = controle.linha->fonte == FonteDoControle::Fixa ? fonteFixa_.get() : fonteTexto_.get();
    SendMessageW(controle.janela, WM_SETFONT, reinterpret_cast<WPARAM>(fonte), TRUE);
  }
  SendMessageW(Controle(kChamadas), LB_SETHORIZONTALEXTENT, Escala(kLarguraDaLista), 0);
  DefineDpiDoDisplay(Controle(kDisplay), dpi_);
  DefineForma(forma_);
  SetWindowPos(janela_, nullptr, sugerido.left, sugerido.top, sugerido.right - sugerido.left,
               sugerido.bottom - sugerido.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace kova::painel
