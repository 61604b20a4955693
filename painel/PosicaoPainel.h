// Where the panel goes beside the program's window, and in which form, as a
// function of rectangles only (no window is looked at), so that every case
// can be tried without a screen.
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

// The panel's two forms: the full one, and the compact one (the display, the
// keypad and the reader; the rest behind a button) for screens with little
// room.
enum class Forma { Completa, Compacta };

// Where the panel and the program's window stand.
struct Disposicao {
  Forma forma = Forma::Completa;
  POINT painel{};                 // the panel's top-left corner
  std::optional<POINT> programa;  // where the program's window moves to; empty: it stays
};

// The placing that hides nothing of the program's window when the work area
// has room for both. The first of these that fits inside `area`: the full
// panel beside the window as it stands (right, then left); the full panel
// beside the window moved sideways as little as makes room (only when
// `programaMovel`; the window keeps its size and height); the same two with
// the compact panel. Failing all, the compact panel at the area's edge
// farther from the window's middle, level with the window. Without a program
// window: the area's top-right corner, in the full form when it is not taller
// than the area.
Disposicao Dispoe(const std::optional<RECT>& programa, bool programaMovel, SIZE completo, SIZE compacto,
                  const RECT& area);

}  // namespace kova::painel
