// The folder of the running test executable, where the build puts the
// programs, libraries and copies the tests use.
#pragma once

#include <string>

#include "CaminhoDoModulo.h"

namespace teste {

// With its final backslash.
inline std::wstring PastaDosTestes() {
  const std::wstring caminho = win::CaminhoDoModulo(nullptr);
  return caminho.substr(0, caminho.rfind(L'\\') + 1);
}

}  // namespace teste
