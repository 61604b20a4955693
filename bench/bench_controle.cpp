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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ArquivoDaPorta.h"
#include "ClienteHttp.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr double kAlvoMs = 100;

template <typename F>
F Funcao(HMODULE modulo, const char* nome) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(modulo, nome)));
}

struct Medida {
  std::vector<double> ms;  // each call's time
  double Percentil(double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
  }
};

// The program's polling for `segundos`, each library call timed.
Medida Sonda(HMODULE biblioteca, double segundos) {
  const auto ler = Funcao<int(__stdcall*)(int)>(biblioteca, "Lumarq_KOVA_LerBuffer");
  const auto escreve = Funcao<int(__stdcall*)(int, const char*)>(biblioteca, "Lumarq_KOVA_EscreveDisplay");
  const auto envia = Funcao<int(__stdcall*)(int, unsigned char, char)>(biblioteca, "Lumarq_KOVA_EnviaSerial");
  Medida medida;
  const auto fim = Relogio::now() + std::chrono::duration<double>(segundos);
  for (int i = 0; Relogio::now() < fim; ++i) {
    const auto inicio = Relogio::now();
    const int byte = ler(0);
    const auto lido = Relogio::now();
    const char texto[2] = {static_cast<char>(byte), '\0'};
    escreve(0, texto);
    const auto escrito = Relogio::now();
    medida.ms.push_back(std::chrono::duration<double, std::milli>(lido - inicio).count());
    medida.ms.push_back(std::chrono::duration<double, std::milli>(escrito - lido).count());
    if (i % 100 == 0) {
      const auto antes = Relogio::now();
      envia(0, 'A', 'S');
      medida.ms.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - antes).count());
    }
    Sleep(1);  // a window program's timer
  }
  return medida;
}

void Mostra(const char* nome, Medida medida, std::uint64_t pedidos, double segundos) {
  const std::size_t chamadas = medida.ms.size();
  const auto acima = std::count_if(medida.ms.begin(), medida.ms.end(), [](double ms) { return ms > kAlvoMs; });
  std::printf("%-22s %8zu calls  median %7.3f ms  p99 %7.3f ms  p99.9 %7.3f ms  max %7.3f ms  over %.0f ms: %lld",
              nome, chamadas, medida.Percentil(0.5), medida.Percentil(0.99), medida.Percentil(0.999),
              medida.Percentil(1.0), kAlvoMs, static_cast<long long>(acima));
  if (pedidos > 0) std::printf("  API: %.0f requests/s", static_cast<double>(pedidos) / segundos);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const double segundos = argc > 1 ? std::atof(argv[1]) : 5.0;
  const int clientes = argc > 2 ? std::atoi(argv[2]) : 4;
  SetEnvironmentVariableW(L"KOVASIM_PAINEL", L"0");
  SetEnvironmentVariableW(kova::controle::kVariavelControle, L"0");
  const HMODULE biblioteca = LoadLibraryW(L"LUMQSB32.DLL");
  if (biblioteca == nullptr) {
    std::printf("LUMQSB32.DLL not found beside the bench\n");
    return 2;
  }
  std::uint16_t porta = 0;
  for (int i = 0; i < 1000 && porta == 0; ++i, Sleep(10)) {
    porta = kova::controle::LePorta(kova::controle::ArquivoDaPorta(GetCurrentProcessId())).value_or(0);
  }
  if (porta == 0) {
    std::printf("the control API did not start\n");
    return 2;
  }
  Funcao<int(__stdcall*)()>(biblioteca, "Lumarq_KOVA_IniciaComunicacao")();
  const kova::cliente::Cabecalhos chave = {kova::cliente::Autorizacao(
      kova::controle::LeChave(kova::controle::ArquivoDaPorta(GetCurrentProcessId())).value_or(""))};

  Mostra("alone", Sonda(biblioteca, segundos), 0, segundos);

  // The flood twice: the journal as the first rounds left it, then full
  // (a million calls), where a count goes over every call under the lock.
  const auto ler = Funcao<int(__stdcall*)(int)>(biblioteca, "Lumarq_KOVA_LerBuffer");
  for (const char* fase : {"flooded", "flooded, journal full"}) {
    if (fase[7] != '\0') {
      for (int i = 0; i < 1'000'000; ++i) ler(2);
    }
    std::atomic<bool> parar{false};
    std::atomic<std::uint64_t> pedidos{0};
    std::atomic<std::uint64_t> falhas{0};
    const char* const kAlvos[] = {"/v1/terminais/0", "/v1/chamadas?limite=1000",
                                  "/v1/chamadas/contagem?funcao=EnviaSerial", "/v1/estado"};
    std::vector<std::thread> threads;
    for (int c = 0; c < clientes; ++c) {
      threads.emplace_back([&, c] {
        for (int i = c; !parar; ++i) {
          const auto resposta = i % 5 == 4 ? kova::cliente::Envia(porta, "POST", "/v1/terminais/1/bytes", R"({"bytes":"x"})", chave)
                                           : kova::cliente::Envia(porta, "GET", kAlvos[i % 5 % 4], {}, chave);
          ++(resposta.status == 200 ? pedidos : falhas);
        }
      });
    }
    Medida medida = Sonda(biblioteca, segundos);
    Mostra(fase, std::move(medida), pedidos.load(), segundos);
    parar = true;
    for (auto& thread : threads) thread.join();
    if (falhas > 0) std::printf("%llu requests failed\n", static_cast<unsigned long long>(falhas.load()));
  }
  FreeLibrary(biblioteca);
  return 0;
}
