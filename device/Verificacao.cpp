#include "Verificacao.h"

#include <windows.h>

namespace device {

const std::vector<std::string>& FuncoesDaBiblioteca() {
  static const std::vector<std::string> nomes = {
      "Lumarq_KOVA_IniciaComunicacao", "Lumarq_KOVA_FechaComunicacao", "Lumarq_KOVA_SelecionaProtocolo",
      "Lumarq_KOVA_LimpaDisplay",      "Lumarq_KOVA_EscreveDisplay",   "Lumarq_KOVA_PosicionaCursor",
      "Lumarq_KOVA_LerBuffer",         "Lumarq_KOVA_EnviaSerial",      "Lumarq_KOVA_VersaoFirmware",
      "Lumarq_KOVA_ComandoGenerico",   "Lumarq_KOVA_LeituraCodigoBarras",
  };
  return nomes;
}

std::vector<std::string> FuncoesAusentes() {
  HMODULE biblioteca = GetModuleHandleW(L"LUMQSB32.DLL");
  std::vector<std::string> ausentes;
  for (const auto& nome : FuncoesDaBiblioteca())
    if (biblioteca == nullptr || GetProcAddress(biblioteca, nome.c_str()) == nullptr) ausentes.push_back(nome);
  return ausentes;
}

}  // namespace device
