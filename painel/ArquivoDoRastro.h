// The panel's files, chosen by the operator: the trace written as a
// recording (its text from TextoDaGravacao, FormatoPainel.h) and a recording
// read to replay. These only put text on disk and take it back.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kova {

// Writes `texto` into the file `caminho`, replacing what it held. Returns 0,
// or the system's error code when the file could not be written whole.
DWORD GravaArquivo(const std::wstring& caminho, std::string_view texto);

// Reads the whole file `caminho` into `texto`. Returns 0, or the system's
// error code when it could not be read whole.
DWORD LeArquivo(const std::wstring& caminho, std::string& texto);

}  // namespace kova
