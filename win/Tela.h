// The screen's pixels per inch, by which sizes designed at 96 are scaled.
#pragma once

#include <windows.h>

namespace win {

inline constexpr int kDpiDoDesign = 96;

// The screen's vertical pixels per inch; 96 when the screen does not say.
int DpiDaTela();

// The pixels per inch of the screen `janela` is on, as the window sees it
// (GetDpiForWindow: per screen for a program that is aware of each screen's
// own); the screen's (DpiDaTela) where the system has no such function.
int DpiDaJanela(HWND janela);

// The window rectangle around the client rectangle `cliente` for a window of
// these styles at `dpi` (its caption and borders as drawn at that DPI:
// AdjustWindowRectExForDpi; AdjustWindowRectEx, at the screen's, where the
// system has no such function).
RECT JanelaEmVoltaDe(RECT cliente, DWORD estilo, DWORD estendido, int dpi);

}  // namespace win
