// Where KovaReproduz finds the virtual terminal (see TerminalVirtual.h).
#include "TerminalVirtual.h"

#include <windows.h>

#include <memory>
#include <type_traits>

#include "Ambiente.h"

namespace kova::reproduz {
namespace {

struct Descarrega {
  void operator()(HMODULE modulo) const { FreeLibrary(modulo); }
};

// The virtual terminal is the LUMQSB32.DLL that can replay: the recorder and
// the maker's library export the device functions alone. The file is mapped
// without running its start-up code or loading what it imports.
bool ETerminalVirtual(const std::wstring& biblioteca) {
  const std::unique_ptr<std::remove_pointer_t<HMODULE>, Descarrega> modulo(
      LoadLibraryExW(biblioteca.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
  return modulo != nullptr && GetProcAddress(modulo.get(), "KovaSim_Reproduz") != nullptr;
}

}  // namespace

std::wstring PastaDoTerminalVirtual(const std::wstring& nossaPasta) {
  for (const std::wstring& pasta : {nossaPasta, win::CaminhoCompleto(nossaPasta + L"..\\terminal-virtual\\")}) {
    if (ETerminalVirtual(pasta + L"LUMQSB32.DLL")) return pasta;
  }
  return {};
}

}  // namespace kova::reproduz
