// Finding the program's main window from inside the library: the window the
// panel stands beside and belongs to.
#pragma once

#include <windows.h>

namespace kova::painel {

// Of the calling thread's visible top-level windows that are not tool windows
// (the panel is one), the largest (the window that carries the taskbar entry
// is 0x0); nullptr when the thread has none on screen.
HWND JanelaPrincipal();

// The same among every top-level window of the process, whichever thread
// made it: the window a panel on a thread of its own stands beside.
HWND JanelaPrincipalDoProcesso();

}  // namespace kova::painel
