// The program's polling as the control API's benches time it: one thread
// calling the library as a window program does (a read, its echo on the
// display, a serial byte now and then, a timer's millisecond between), each
// call timed; the table line of a run; the library loaded with its API on,
// and clients flooding it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "ArquivoDaPorta.h"
#include "ClienteHttp.h"
#include "FuncaoDoModulo.h"

namespace bench {

using Relogio = std::chrono::steady_clock;

constexpr double kAlvoMs = 100;


struct Medida {
  std::vector<double> ms;  // each call's time
  double Percentil(double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
  }
};

// The program's polling for `segundos`, each library call timed.
inline Medida Sonda(HMODULE biblioteca, double segundos) {
  const auto ler = win::FuncaoDoModulo<int(__stdcall*)(int)>(biblioteca, "Lumarq_KOVA_LerBuffer");
  const auto escreve = win::FuncaoDoModulo<int(__stdcall*)(int, const char*)>(biblioteca, "Lumarq_KOVA_EscreveDisplay");
  const auto envia = win::FuncaoDoModulo<int(__stdcall*)(int, unsigned char, char)>(biblioteca, "Lumarq_KOVA_EnviaSerial");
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

inline void Mostra(const char* nome, Medida medida, std::uint64_t pedidos, double segundos) {
  const std::size_t chamadas = medida.ms.size();
  const auto acima = std::count_if(medida.ms.begin(), medida.ms.end(), [](double ms) { return ms > kAlvoMs; });
  std::printf("%-22s %8zu calls  median %7.3f ms  p99 %7.3f ms  p99.9 %7.3f ms  max %7.3f ms  over %.0f ms: %lld",
              nome, chamadas, medida.Percentil(0.5), medida.Percentil(0.99), medida.Percentil(0.999),
              medida.Percentil(1.0), kAlvoMs, static_cast<long long>(acima));
  if (pedidos > 0) std::printf("  API: %.0f requests/s", static_cast<double>(pedidos) / segundos);
  std::printf("\n");
}

// LUMQSB32.DLL loaded beside the bench with the control API on a free
// port, and communication opened: the port; 0 when it did not start.
inline std::uint16_t CarregaComControle(HMODULE& biblioteca) {
  SetEnvironmentVariableW(L"KOVASIM_PAINEL", L"0");
  SetEnvironmentVariableW(kova::controle::kVariavelControle, L"0");
  biblioteca = LoadLibraryW(L"LUMQSB32.DLL");
  if (biblioteca == nullptr) {
    std::printf("LUMQSB32.DLL not found beside the bench\n");
    return 0;
  }
  std::uint16_t porta = 0;
  for (int i = 0; i < 1000 && porta == 0; ++i, Sleep(10)) {
    porta = kova::controle::LePorta(kova::controle::ArquivoDaPorta(GetCurrentProcessId())).value_or(0);
  }
  if (porta == 0) std::printf("the control API did not start\n");
  else win::FuncaoDoModulo<int(__stdcall*)()>(biblioteca, "Lumarq_KOVA_IniciaComunicacao")();
  return porta;
}

// CarregaComControle, then the calls measured for `segundos` with no client
// and shown as "alone": the port; 0 when the API did not start.
inline std::uint16_t CarregaEMedeSozinha(HMODULE& biblioteca, double segundos) {
  const std::uint16_t porta = CarregaComControle(biblioteca);
  if (porta != 0) Mostra("alone", Sonda(biblioteca, segundos), 0, segundos);
  return porta;
}

// The header with the secret of this process's API (its port file).
inline kova::cliente::Cabecalhos ChaveDoControle() {
  return {kova::cliente::Autorizacao(
      kova::controle::LeChave(kova::controle::ArquivoDaPorta(GetCurrentProcessId())).value_or(""))};
}

// Clients asking the API as fast as they can, while it lives, for a
// terminal's whole state, the journal's latest thousand calls, a count of
// calls, the network's state, and queued bytes.
class Inundacao {
 public:
  Inundacao(std::uint16_t porta, int clientes) {
    const kova::cliente::Cabecalhos chave = ChaveDoControle();
    static const char* const kAlvos[] = {"/v1/terminais/0", "/v1/chamadas?limite=1000",
                                         "/v1/chamadas/contagem?funcao=EnviaSerial", "/v1/estado"};
    for (int c = 0; c < clientes; ++c) {
      threads_.emplace_back([this, porta, c, chave] {
        for (int i = c; !parar_; ++i) {
          const auto resposta = i % 5 == 4 ? kova::cliente::Envia(porta, "POST", "/v1/terminais/1/bytes", R"({"bytes":"x"})", chave)
                                           : kova::cliente::Envia(porta, "GET", kAlvos[i % 5 % 4], {}, chave);
          ++(resposta.status == 200 ? pedidos_ : falhas_);
        }
      });
    }
  }
  ~Inundacao() {
    parar_ = true;
    for (auto& thread : threads_) thread.join();
    if (falhas_ > 0) std::printf("%llu requests failed\n", static_cast<unsigned long long>(falhas_.load()));
  }
  std::uint64_t Pedidos() const { return pedidos_; }

 private:
  std::atomic<bool> parar_{false};
  std::atomic<std::uint64_t> pedidos_{0};
  std::atomic<std::uint64_t> falhas_{0};
  std::vector<std::thread> threads_;
};

}  // namespace bench
