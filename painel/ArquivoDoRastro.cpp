// Puts the saved trace's text on disk, and takes a recording's text back.
#include "ArquivoDoRastro.h"

#include <algorithm>

#include "Arquivo.h"

namespace kova {

DWORD GravaArquivo(const std::wstring& caminho, std::string_view texto) {
  const win::Arquivo arquivo(
      CreateFileW(caminho.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!win::Aberto(arquivo)) return GetLastError();
  while (!texto.empty()) {
    const DWORD parte = static_cast<DWORD>(std::min<std::size_t>(texto.size(), 1 << 20));
    DWORD escritos = 0;
    if (!WriteFile(arquivo.get(), texto.data(), parte, &escritos, nullptr)) return GetLastError();
    texto.remove_prefix(escritos);
  }
  return ERROR_SUCCESS;
}

DWORD LeArquivo(const std::wstring& caminho, std::string& texto) {
  const win::Arquivo arquivo(
      CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!win::Aberto(arquivo)) return GetLastError();
  texto.clear();
  char bloco[1 << 14];
  for (;;) {
    DWORD lidos = 0;
    if (!ReadFile(arquivo.get(), bloco, sizeof bloco, &lidos, nullptr)) return GetLastError();
    if (lidos == 0) return ERROR_SUCCESS;
    texto.append(bloco, lidos);
  }
}

}  // namespace kova
