// The start-up benchmark's yardstick for the program: the same window as
// KovaBasico.exe made by plain Win32 code, with no component layer. The
// taskbar entry's window owning the main window; the main window of the same
// class styles, size and caption; every component of the design table as the
// same standard control, in the same parent, place, text and font, labels
// sized to their captions; the same manifest and icon. It shows the window
// centred and runs a message loop, nothing more.
#include <windows.h>

#include <string_view>
#include <vector>

#include "DesignPrincipal.h"

namespace {

using vcl::TLinhaDesign;
using vcl::TTipo;

// Closing only ends the message loop. WM_CLOSE is not passed to DefWindowProcW, which would
// destroy the window at once; the window lives until wWinMain destroys its owner after the loop.
LRESULT CALLBACK ProcedimentoPrincipal(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  if (mensagem == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

// What CreateWindowExW needs to know of a control's kind; WS_CHILD and WS_VISIBLE are added where
// the control is created.
struct Controle {
  const wchar_t* classe;
  DWORD estilo;
  DWORD estiloEstendido;
};

Controle ControleDe(const TLinhaDesign& linha) {
  switch (linha.tipo) {
    // WS_EX_CONTROLPARENT lets Tab navigation enter the box, since other controls can be its
    // children.
    case TTipo::GroupBox: return {L"Button", BS_GROUPBOX | WS_GROUP, WS_EX_CONTROLPARENT};
    case TTipo::Label: return {L"Static", SS_LEFT | SS_NOPREFIX, 0};
    case TTipo::Button: return {L"Button", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0};
    case TTipo::Edit: return {L"Edit", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE};
    case TTipo::Memo:
      return {L"Edit", ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
              WS_EX_CLIENTEDGE};
    case TTipo::RadioButton:
      // Only the checked button is a tab stop. With no WS_GROUP of their own, consecutive radio
      // buttons stay in one group for the arrow keys.
      return {L"Button", static_cast<DWORD>(BS_AUTORADIOBUTTON | (linha.marcado ? WS_TABSTOP : 0)), 0};
    case TTipo::Form: break;
  }
  return {L"Static", 0, 0};
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instancia, HINSTANCE, LPWSTR, int) {
  const HICON icone = LoadIconW(instancia, L"MAINICON");
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = DefWindowProcW;
  classe.hInstance = instancia;
  classe.hIcon = icone;
  classe.hIconSm = icone;
  classe.lpszClassName = L"KovaJanelaPlanaAplicacao";
  RegisterClassExW(&classe);
  // Visible but of zero size: it gives the taskbar its button while nothing of it shows on the
  // screen.
  HWND aplicacao = CreateWindowExW(0, classe.lpszClassName, L"Janelaplana",
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 0, 0, 0, 0,
                                   nullptr, nullptr, instancia, nullptr);

  // The structure is reused, so the instance and icons carry over to the second class; the first
  // was copied when it was registered.
  classe.lpfnWndProc = ProcedimentoPrincipal;
  classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  classe.lpszClassName = L"KovaJanelaPlana";
  RegisterClassExW(&classe);

  HDC tela = GetDC(nullptr);
  const int dpi = GetDeviceCaps(tela, LOGPIXELSY);
  ReleaseDC(nullptr, tela);
  // Design units are pixels at 96 dpi, and MulDiv rounds to nearest: at 120 dpi, 11 becomes 13.75,
  // so 14.
  auto escala = [dpi](int valor) { return MulDiv(valor, dpi, 96); };
  auto fonte = [&escala](int peso) {
    // A negative height asks for the character height, without the internal leading.
    return CreateFontW(escala(-11), 0, 0, 0, peso, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
  };
  const HFONT regular = fonte(FW_NORMAL);
  const HFONT negrito = fonte(FW_BOLD);

  const TLinhaDesign& form = kDesignFormPrincipal;
  const int largura = escala(form.width), altura = escala(form.height);
  // Created hidden, so the controls are all in place before it is first shown. Not being a child
  // window, it takes `aplicacao` as its owner, not its parent.
  HWND principal = CreateWindowExW(
      WS_EX_CONTROLPARENT, classe.lpszClassName, form.texto,
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
      (GetSystemMetrics(SM_CXSCREEN) - largura) / 2, (GetSystemMetrics(SM_CYSCREEN) - altura) / 2, largura, altura,
      aplicacao, nullptr, instancia, nullptr);

  std::vector<std::pair<std::wstring_view, HWND>> janelas;
  int identificador = 100;
  for (const TLinhaDesign& linha : DesignComponentesPrincipal()) {
    HWND pai = principal;
    // A parent is found only if its row came earlier in the table; otherwise the control goes
    // straight onto the main window.
    for (const auto& [nome, janela] : janelas)
      if (linha.pai != nullptr && nome == linha.pai) pai = janela;
    const Controle controle = ControleDe(linha);
    HWND janela = CreateWindowExW(controle.estiloEstendido, controle.classe, linha.texto,
                                  controle.estilo | WS_CHILD | WS_VISIBLE, escala(linha.left), escala(linha.top),
                                  escala(linha.width), escala(linha.height), pai,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(identificador++)), instancia, nullptr);
    const HFONT propria = linha.fonte == vcl::TEstiloFonte::Negrito ? negrito : regular;
    // The control doesn't take ownership of the font, so both fonts must outlive the windows.
    SendMessageW(janela, WM_SETFONT, reinterpret_cast<WPARAM>(propria), FALSE);
    if (linha.tipo == TTipo::RadioButton && linha.marcado) SendMessageW(janela, BM_SETCHECK, BST_CHECKED, 0);
    // Zero raises the edit control's default text limit to its maximum.
    if (linha.tipo == TTipo::Memo) SendMessageW(janela, EM_SETLIMITTEXT, 0, 0);
    if (linha.tipo == TTipo::Label) {
      // Sized to its caption, its right edge where the design has it.
      HDC dc = GetDC(janela);
      // A fresh DC holds the system font, so the label's own must be selected for the measure to
      // be right.
      const HGDIOBJ anterior = SelectObject(dc, propria);
      RECT texto{};
      // DT_CALCRECT draws nothing; it grows the empty rectangle, so right and bottom are the
      // caption's width and height.
      DrawTextW(dc, linha.texto, -1, &texto, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, anterior);
      ReleaseDC(janela, dc);
      // The sum is scaled once, to avoid rounding twice: at 120 dpi, left 10 and width 51 give 76,
      // but 13 + 64 would give 77. A caption 40 wide then starts at 36.
      const int direita = escala(linha.left + linha.width);
      SetWindowPos(janela, nullptr, direita - texto.right, escala(linha.top), texto.right, texto.bottom,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    janelas.emplace_back(linha.nome, janela);
  }

  ShowWindow(principal, SW_SHOW);
  UpdateWindow(principal);
  MSG mensagem;
  while (GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    // Handles Tab, arrows and the like; a message it has processed must not be dispatched again.
    if (IsDialogMessageW(principal, &mensagem)) continue;
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
  // Destroying the owner also destroys the main window and its controls, so no control still uses
  // the fonts when they are deleted.
  DestroyWindow(aplicacao);
  DeleteObject(regular);
  DeleteObject(negrito);
  return 0;
}
