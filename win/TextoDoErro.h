// The system's own words for an error code, for a box that tells the
// operator why something could not be done.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// The system's text for `erro`, without the line end; "erro N" when the
// system has none.
std::wstring TextoDoErro(DWORD erro);

}  // namespace win
