// Writing the trace of library calls into a file the operator chose: the
// text comes from TextoDaGravacao (FormatoPainel.h), this only puts it on
// disk.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kova {

// Writes `texto` into the file `caminho`, replacing what it held. Returns 0,
// or the system's error code when the file could not be written whole.
DWORD GravaArquivo(const std::wstring& caminho, std::string_view texto);

}  // namespace kova
