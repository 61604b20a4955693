// What the recorder reads from the process's environment.
#pragma once

#include <string>

namespace kova::gravador {

// The variable's value; empty when it is not set.
std::wstring Variavel(const wchar_t* nome);

}  // namespace kova::gravador
