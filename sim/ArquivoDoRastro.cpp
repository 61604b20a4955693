// Puts the saved trace's text on disk, in the file the operator chose.
#include "ArquivoDoRastro.h"

#include <algorithm>
#include <memory>

namespace kova {
namespace {

// Replaces a file's content with the given bytes and returns a Windows error code, the handle
// closing itself on return.
struct FechaArquivo {
  void operator()(HANDLE arquivo) const { CloseHandle(arquivo); }
};
using Arquivo = std::unique_ptr<void, FechaArquivo>;

}  // namespace

DWORD GravaArquivo(const std::wstring& caminho, std::string_view texto) {
  Arquivo arquivo(
      CreateFileW(caminho.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (arquivo.get() == INVALID_HANDLE_VALUE) {
    // INVALID_HANDLE_VALUE is not null, so without the release the deleter would call CloseHandle
    // on it.
    arquivo.release();
    return GetLastError();
  }
  while (!texto.empty()) {
    // At most 1 MiB per write: 1,500,000 bytes go as 1,048,576 and then 451,424.
    const DWORD parte = static_cast<DWORD>(std::min<std::size_t>(texto.size(), 1 << 20));
    DWORD escritos = 0;
    if (!WriteFile(arquivo.get(), texto.data(), parte, &escritos, nullptr)) return GetLastError();
    texto.remove_prefix(escritos);
  }
  return ERROR_SUCCESS;
}

}  // namespace kova
