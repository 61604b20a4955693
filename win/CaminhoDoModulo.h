// The full path of a module's file (the program's own with nullptr), read
// whole whatever its length.
#pragma once

#include <windows.h>

#include <string>

namespace win {

std::wstring CaminhoDoModulo(HMODULE modulo);

}  // namespace win
