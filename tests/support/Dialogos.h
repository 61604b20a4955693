// The panel's Open and Save dialogs, and its boxes, answered from a test as
// the operator would.
#pragma once

#include <windows.h>

#include <string>

namespace teste {

// The panel the program's first call brings up from this thread, which has
// no window on screen: on a thread of its own.
HWND PainelNaThreadPropria();

// The visible dialog box (#32770) of `thread` other than `outro`; waits for
// it to come up, 10 s at most.
HWND EsperaDialogo(DWORD thread, HWND outro = nullptr);

// Types `caminho` into the standard Save or Open dialog and presses its button.
void EscolheNoDialogo(HWND dialogo, const std::wstring& caminho);

}  // namespace teste
