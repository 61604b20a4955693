// Checks that the loaded LUMQSB32.DLL has every function of the device library.
#include "Verificacao.h"

#include <windows.h>

#include "Funcoes.h"

namespace device {

std::vector<std::string> FuncoesAusentes() {
  HMODULE biblioteca = GetModuleHandleW(L"LUMQSB32.DLL");
  std::vector<std::string> ausentes;
  for (const FuncaoDaBiblioteca& funcao : kFuncoes) {
    const std::string nome(funcao.nome);
    if (biblioteca == nullptr || GetProcAddress(biblioteca, nome.c_str()) == nullptr) ausentes.push_back(nome);
  }
  return ausentes;
}

}  // namespace device
