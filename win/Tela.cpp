// Asks the screen's device context for its pixels per inch.
#include "Tela.h"

#include <windows.h>

namespace win {

int DpiDaTela() {
  const HDC tela = GetDC(nullptr);
  const int dpi = GetDeviceCaps(tela, LOGPIXELSY);
  ReleaseDC(nullptr, tela);
  return dpi > 0 ? dpi : kDpiDoDesign;
}

}  // namespace win
