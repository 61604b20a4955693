// Loads system DLLs from the system folder, never from the program's own
// folder or the current one. A DLL of that name already in the process is
// used as it is.
#include "BibliotecaDoSistema.h"

#include <string>

namespace win {

HMODULE BibliotecaDoSistema(const wchar_t* nome) {
  // Loaded once: later requests find it without raising its count again.
  if (const HMODULE carregada = GetModuleHandleW(nome)) return carregada;
  std::wstring caminho(MAX_PATH, L'\0');
  caminho.resize(GetSystemDirectoryW(caminho.data(), MAX_PATH));
  return LoadLibraryW((caminho + L"\\" + nome).c_str());
}

}  // namespace win
