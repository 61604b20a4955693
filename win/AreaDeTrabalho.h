// The work area of a window's screen: the screen less the taskbar.
#pragma once

#include <windows.h>

namespace win {

// The work area, in screen coordinates, of the screen the window lies on
// (or lies nearest to).
RECT AreaDeTrabalho(HWND janela);

}  // namespace win
