// Puts the saved trace's text on disk, in the file the operator chose.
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
    // A write that takes nothing and says no error would never end.
    if (escritos == 0) return ERROR_WRITE_FAULT;
    texto.remove_prefix(escritos);
  }
  return ERROR_SUCCESS;
}

}  // namespace kova
