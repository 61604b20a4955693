// The system's own words for an error code, to show an operator why
// something failed.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// FormatMessage's text for `erro`, without its line end; "erro N" when the
// system has no text for it.
std::wstring MotivoDoSistema(DWORD erro);

}  // namespace win
