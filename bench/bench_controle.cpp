// The program's library calls while a client floods the control API: the
// virtual terminal loaded with KOVASIM_CONTROLE=0, one thread of the
// program polling as a window program does (a read, its echo on the
// display, a serial byte now and then), each call timed, first alone and
// then twice while client threads ask the API, as fast as they can, for a
// terminal's whole state, the journal's latest thousand calls, a count over
// the whole journal and queued bytes: once with the journal as the first
// rounds left it, once with it full (a million calls). The target: no
// library call waits more than 100 ms.
//   build/win64/wine-run.sh build/win64/bin/bench_controle.exe [seconds] [clients]
#include <windows.h>

#include <cstdlib>
#include <utility>

#include "SondaDaBiblioteca.h"

int main(int argc, char** argv) {
  const double segundos = argc > 1 ? std::atof(argv[1]) : 5.0;
  const int clientes = argc > 2 ? std::atoi(argv[2]) : 4;
  HMODULE biblioteca = nullptr;
  const std::uint16_t porta = bench::CarregaEMedeSozinha(biblioteca, segundos);
  if (porta == 0) return 2;

  // The flood twice: the journal as the first rounds left it, then full
  // (a million calls).
  const auto ler = win::FuncaoDoModulo<int(__stdcall*)(int)>(biblioteca, "Lumarq_KOVA_LerBuffer");
  for (const char* fase : {"flooded", "flooded, journal full"}) {
    if (fase[7] != '\0') {
      for (int i = 0; i < 1'000'000; ++i) ler(2);
    }
    const bench::Inundacao inundacao(porta, clientes);
    bench::Medida medida = bench::Sonda(biblioteca, segundos);
    bench::Mostra(fase, std::move(medida), inundacao.Pedidos(), segundos);
  }
  FreeLibrary(biblioteca);
  return 0;
}
