// Whether a DLL file exports a function by name, read from its export table
// without running any of its code or loading what it imports.
#pragma once

#include <string>
#include <string_view>

namespace win {

// The DLL at `biblioteca` (of either architecture) exports `nome`; false too
// when the file cannot be read as a DLL.
bool ExportaFuncao(const std::wstring& biblioteca, std::string_view nome);

}  // namespace win
