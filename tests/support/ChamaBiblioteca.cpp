// A small program that calls each of the eleven device functions once, in
// the order a session would, and exits with the number of calls that gave
// something other than 0: the tests start it beside the recorder in folders
// where the real library is missing, incomplete or the recorder again.
//
// With the argument "morre" it then polls terminal 0 three times, as a
// program idle in its loop, and dies there (TerminateProcess, exit code
// kMorreu): no library is told the process ends.
#include <windows.h>

#include <cstring>

#include "LUMQSB32.h"

namespace {
constexpr UINT kMorreu = 77;
}

int main(int argc, char** argv) {
  const int resultados[] = {
      Lumarq_KOVA_IniciaComunicacao(),
      Lumarq_KOVA_SelecionaProtocolo(0),
      Lumarq_KOVA_LimpaDisplay(0),
      Lumarq_KOVA_EscreveDisplay(0, "Ola"),
      Lumarq_KOVA_PosicionaCursor(0, 1, 0),
      Lumarq_KOVA_LerBuffer(0),
      Lumarq_KOVA_EnviaSerial(0, 'A', 'S'),
      Lumarq_KOVA_VersaoFirmware(0),
      Lumarq_KOVA_ComandoGenerico(0, 14),
      Lumarq_KOVA_LeituraCodigoBarras(0),
      Lumarq_KOVA_FechaComunicacao(),
  };
  if (argc > 1 && std::strcmp(argv[1], "morre") == 0) {
    for (int i = 0; i < 3; ++i) Lumarq_KOVA_LerBuffer(0);
    TerminateProcess(GetCurrentProcess(), kMorreu);
  }
  int diferentesDeZero = 0;
  for (int resultado : resultados)
    if (resultado != 0) ++diferentesDeZero;
  return diferentesDeZero;
}
