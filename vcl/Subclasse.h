// Subclassing a standard control: its window procedure is replaced by ours,
// and each window keeps its own previous procedure, so that every window goes
// back to the procedure it had, however many windows of the class are
// subclassed and by whom.
#pragma once

#include <windows.h>

namespace vcl {

// Puts `procedimento` in place of the window's procedure, keeping the one it
// had.
void Subclassifica(HWND janela, WNDPROC procedimento);

// Hands a message to the window's previous procedure; at WM_NCDESTROY, the
// window's last message, also lets go of what Subclassifica kept.
LRESULT ChamaAnterior(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);

}  // namespace vcl
