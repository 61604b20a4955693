// Where KovaReproduz finds the virtual terminal (see TerminalVirtual.h).
#include "TerminalVirtual.h"

#include <windows.h>

#include "Ambiente.h"
#include "ExportaFuncao.h"

namespace kova::reproduz {
namespace {

// The virtual terminal is the LUMQSB32.DLL that can replay: the recorder and
// the maker's library export the device functions alone.
bool ETerminalVirtual(const std::wstring& biblioteca) { return win::ExportaFuncao(biblioteca, "KovaSim_Reproduz"); }

}  // namespace

std::wstring PastaDoTerminalVirtual(const std::wstring& nossaPasta) {
  for (const std::wstring& pasta : {nossaPasta, win::CaminhoCompleto(nossaPasta + L"..\\terminal-virtual\\")}) {
    if (ETerminalVirtual(pasta + L"LUMQSB32.DLL")) return pasta;
  }
  return {};
}

}  // namespace kova::reproduz
