// A window's text, read whole.
#pragma once

#include <windows.h>

#include <string>

namespace win {

std::wstring TextoDaJanela(HWND janela);

}  // namespace win
