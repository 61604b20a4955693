// Finding a program's window from outside it, as an operator's tools would.
#pragma once

#include <windows.h>

// A top-level window of the process with the given class, now; null when
// there is none.
HWND JanelaDoProcesso(DWORD processo, const wchar_t* classe);

// The same, among its visible windows only.
HWND JanelaVisivelDoProcesso(DWORD processo, const wchar_t* classe);
