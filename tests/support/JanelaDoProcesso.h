// Finding a program's window from outside it, as an operator's tools would.
#pragma once

#include <windows.h>

// A visible top-level window of the process with the given class, now; null
// when there is none.
HWND JanelaVisivelDoProcesso(DWORD processo, const wchar_t* classe);
