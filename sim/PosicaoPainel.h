// Where the panel goes beside the program's window, as a function of
// rectangles only (no window is looked at), so that every case can be tried
// without a screen.
#pragma once

#include <windows.h>

#include <optional>

namespace kova::painel {

inline constexpr int kDistanciaDaJanela = 8;  // between the program's window and the panel

// The panel's top-left corner for a panel of size `painel`: to the right of
// the program's window when it fits there, else to its left, else at the
// right edge of the work area (also when there is no program window); level
// with the window's top; always inside `area`, the work area of the window's
// screen.
POINT PosicaoAoLado(const std::optional<RECT>& programa, SIZE painel, const RECT& area);

}  // namespace kova::painel
