// Reads a module's path in a buffer that grows until the path fits: a path
// may be longer than MAX_PATH, and GetModuleFileNameW cuts it silently.
#include "CaminhoDoModulo.h"

namespace win {

std::wstring CaminhoDoModulo(HMODULE modulo) {
  std::wstring caminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD tamanho = GetModuleFileNameW(modulo, caminho.data(), static_cast<DWORD>(caminho.size()));
    if (tamanho < caminho.size()) {
      caminho.resize(tamanho);
      return caminho;
    }
    caminho.resize(caminho.size() * 2);
  }
}

}  // namespace win
