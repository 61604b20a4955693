// A whole file read into memory, or written at once.
#pragma once

#include <string>
#include <variant>

namespace win {

// The file's bytes (up to 1 GiB), or why it cannot be read, in Portuguese.
std::variant<std::string, std::wstring> LeArquivoInteiro(const std::wstring& caminho);

// The file made anew with `bytes`; false when it could not be written.
bool EscreveArquivoInteiro(const std::wstring& caminho, const std::string& bytes);

}  // namespace win
