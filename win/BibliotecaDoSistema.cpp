// Loads system DLLs from the system folder, never from the program's own
// folder or the current one. A DLL of that name already in the process is
// used as it is.
#include "BibliotecaDoSistema.h"

#include <string>

namespace win {

std::wstring PastaDoSistema(LeitorDaPasta leitor) {
  // The reader gives the length it wrote, or the room it needs (its zero
  // included) when the buffer is too small, or 0 when it fails.
  std::wstring pasta(MAX_PATH, L'\0');
  for (;;) {
    const UINT tamanho = leitor(pasta.data(), static_cast<UINT>(pasta.size()));
    if (tamanho == 0) return {};
    if (tamanho < pasta.size()) {
      pasta.resize(tamanho);
      return pasta;
    }
    pasta.resize(tamanho);
  }
}

HMODULE BibliotecaDoSistema(const wchar_t* nome, LeitorDaPasta leitor) {
  // Loaded once: later requests find it without raising its count again.
  if (const HMODULE carregada = GetModuleHandleW(nome)) return carregada;
  // Without the system folder a bare or relative name would be looked for
  // elsewhere (the current drive's root, the program's folder): nothing is
  // loaded.
  const std::wstring pasta = PastaDoSistema(leitor);
  if (pasta.empty()) return nullptr;
  return LoadLibraryW((pasta + L"\\" + nome).c_str());
}

}  // namespace win
