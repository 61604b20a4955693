// The program's library calls while waits of the control API are pending:
// the virtual terminal loaded with KOVASIM_CONTROLE=0, one thread of the
// program polling as a window program does (bench/SondaDaBiblioteca.h), each
// call timed: alone; with `esperas` waits pending (POST /v1/espera, a
// display line of terminal 3 that never comes, each looked at again after
// every change the polling makes); with them and `clientes` clients
// flooding the API; and the same once the journal is full (a million
// calls), where the flood's counts of calls come from the indexes. Then one
// change answers every wait. The target: the median no more than a lock's
// hand-over above the call alone, the 99th percentile under 1 ms.
//   build/win64/wine-run.sh build/win64/bin/bench_espera.exe [seconds] [esperas] [clientes]
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SondaDaBiblioteca.h"

namespace {

// Waits sent from threads of their own; their answers counted as they end.
class Esperas {
 public:
  Esperas(std::uint16_t porta, int quantas) {
    const std::string corpo =
        R"({"condicao": {"tipo": "display", "terminal": 3, "linha": 1, "prefixo": "FIM"}, "limite_ms": 600000})";
    for (int i = 0; i < quantas; ++i) {
      threads_.emplace_back([this, porta, corpo] {
        if (kova::cliente::Envia(porta, "POST", "/v1/espera", corpo, bench::ChaveDoControle(), 700).status == 200) ++atendidas_;
      });
    }
  }
  // Once every wait was answered.
  int Atendidas() {
    for (auto& thread : threads_) thread.join();
    threads_.clear();
    return atendidas_;
  }

 private:
  std::atomic<int> atendidas_{0};
  std::vector<std::thread> threads_;
};

int Pendentes(std::uint16_t porta) {
  const auto resposta = kova::cliente::Envia(porta, "GET", "/v1/espera", {}, bench::ChaveDoControle());
  const auto posicao = resposta.corpo.find("\"pendentes\":");
  return posicao == std::string::npos ? -1 : std::atoi(resposta.corpo.c_str() + posicao + 12);
}

}  // namespace

int main(int argc, char** argv) {
  const double segundos = argc > 1 ? std::atof(argv[1]) : 5.0;
  const int quantas = argc > 2 ? std::atoi(argv[2]) : 50;
  const int clientes = argc > 3 ? std::atoi(argv[3]) : 4;
  HMODULE biblioteca = nullptr;
  const std::uint16_t porta = bench::CarregaEMedeSozinha(biblioteca, segundos);
  if (porta == 0) return 2;

  Esperas esperas(porta, quantas);
  while (Pendentes(porta) < quantas) Sleep(10);
  char titulo[64];
  std::snprintf(titulo, sizeof titulo, "%d waits", quantas);
  bench::Mostra(titulo, bench::Sonda(biblioteca, segundos), 0, segundos);

  const auto ler = win::FuncaoDoModulo<int(__stdcall*)(int)>(biblioteca, "Lumarq_KOVA_LerBuffer");
  for (const bool cheio : {false, true}) {
    if (cheio) {
      for (int i = 0; i < 1'000'000; ++i) ler(2);
    }
    std::snprintf(titulo, sizeof titulo, "%d waits, flooded%s", quantas, cheio ? ", full" : "");
    const bench::Inundacao inundacao(porta, clientes);
    bench::Medida medida = bench::Sonda(biblioteca, segundos);
    bench::Mostra(titulo, std::move(medida), inundacao.Pedidos(), segundos);
  }
  if (Pendentes(porta) != quantas) std::printf("some waits ended early\n");

  win::FuncaoDoModulo<int(__stdcall*)(int, const char*)>(biblioteca, "Lumarq_KOVA_EscreveDisplay")(3, "FIM");
  std::printf("one change answered %d of %d waits\n", esperas.Atendidas(), quantas);
  FreeLibrary(biblioteca);
  return 0;
}
