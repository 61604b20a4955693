// A file's version as its version resource gives it ("2.10.0.0").
#pragma once

#include <string>

namespace win {

// Read through the system's version DLL, loaded only now; empty when the
// file has no version resource.
std::string VersaoDoArquivo(const std::wstring& caminho);

}  // namespace win
