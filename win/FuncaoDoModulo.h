// A function of a loaded module, typed.
#pragma once

#include <windows.h>

namespace win {

// The function `nome` of `modulo`, of type F (a pointer to a function of the
// module's calling convention); null when the module lacks it.
template <class F>
F FuncaoDoModulo(HMODULE modulo, const char* nome) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(modulo, nome)));
}

}  // namespace win
