// Asks the screen's device context, or the window, for its pixels per inch.
#include "Tela.h"

#include "BibliotecaDoSistema.h"

namespace win {

int DpiDaTela() {
  const HDC tela = GetDC(nullptr);
  const int dpi = GetDeviceCaps(tela, LOGPIXELSY);
  ReleaseDC(nullptr, tela);
  return dpi > 0 ? dpi : kDpiDoDesign;
}

int DpiDaJanela(HWND janela) {
  // Windows 10 1607 and later; looked up, since Windows 7 lacks it.
  using DaJanela = UINT(WINAPI*)(HWND);
  static const auto daJanela = FuncaoDoSistema<DaJanela>(L"user32.dll", "GetDpiForWindow");
  const UINT dpi = daJanela != nullptr ? daJanela(janela) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : DpiDaTela();
}

RECT JanelaEmVoltaDe(RECT cliente, DWORD estilo, DWORD estendido, int dpi) {
  // Windows 10 1607 and later; looked up, since Windows 7 lacks it.
  using ParaDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto paraDpi = FuncaoDoSistema<ParaDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT janela = cliente;
  if (paraDpi == nullptr || !paraDpi(&janela, estilo, FALSE, estendido, static_cast<UINT>(dpi))) {
    janela = cliente;
    AdjustWindowRectEx(&janela, estilo, FALSE, estendido);
  }
  return janela;
}

}  // namespace win
