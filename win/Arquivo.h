// A file handle that closes itself; INVALID_HANDLE_VALUE (what CreateFileW
// gives when it fails) holds nothing.
#pragma once

#include <windows.h>

#include <memory>

namespace win {

struct FechaArquivo {
  void operator()(HANDLE arquivo) const {
    if (arquivo != INVALID_HANDLE_VALUE) CloseHandle(arquivo);
  }
};
using Arquivo = std::unique_ptr<void, FechaArquivo>;

// Whether `arquivo` holds an open file.
inline bool Aberto(const Arquivo& arquivo) { return arquivo && arquivo.get() != INVALID_HANDLE_VALUE; }

}  // namespace win
