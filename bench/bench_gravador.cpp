// What the recorder adds to each call: a polling session (a read and its
// echo on the display each poll, a key now and then) called straight into
// the virtual terminal, and the same session through the recorder in front
// of it, which records into a temporary file. Both are taken from bin/gravador
// (the recorder as LUMQSB32.DLL, the virtual terminal beside it as
// LUMQSB32.original.dll), which test_gravador's build lays out:
//   build/win64/wine-run.sh build/win64/bin/bench_gravador.exe [polls]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "KovaSim.h"
#include "LUMQSB32.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr double kAlvoUs = 5.0;  // most the recorder may add to a call, on average (64-bit)
constexpr int kPollsPorTecla = 100;

struct Biblioteca {
  decltype(&Lumarq_KOVA_IniciaComunicacao) inicia;
  decltype(&Lumarq_KOVA_LerBuffer) lerBuffer;
  decltype(&Lumarq_KOVA_EscreveDisplay) escreveDisplay;
  decltype(&Lumarq_KOVA_FechaComunicacao) fecha;
};

template <typename F>
F Funcao(HMODULE modulo, const char* nome) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(modulo, nome)));
}

Biblioteca Carrega(HMODULE modulo) {
  return {Funcao<decltype(&Lumarq_KOVA_IniciaComunicacao)>(modulo, "Lumarq_KOVA_IniciaComunicacao"),
          Funcao<decltype(&Lumarq_KOVA_LerBuffer)>(modulo, "Lumarq_KOVA_LerBuffer"),
          Funcao<decltype(&Lumarq_KOVA_EscreveDisplay)>(modulo, "Lumarq_KOVA_EscreveDisplay"),
          Funcao<decltype(&Lumarq_KOVA_FechaComunicacao)>(modulo, "Lumarq_KOVA_FechaComunicacao")};
}

// Microseconds per call over `polls` polls, as our program's keypad reading
// polls: a read, its echo, and a key queued every kPollsPorTecla polls.
double Sessao(const Biblioteca& biblioteca, decltype(&KovaSim_EnfileiraBytes) enfileira,
              decltype(&KovaSim_LimpaChamadas) limpa, int polls) {
  biblioteca.inicia();
  const unsigned char tecla = '5';
  const auto inicio = Relogio::now();
  for (int i = 0; i < polls; ++i) {
    if (i % kPollsPorTecla == 0) enfileira(0, &tecla, 1);
    const char eco[] = {static_cast<char>(biblioteca.lerBuffer(0)), '\0'};
    biblioteca.escreveDisplay(0, eco);
  }
  const double us = std::chrono::duration<double, std::micro>(Relogio::now() - inicio).count();
  biblioteca.fecha();
  limpa();
  return us / (2.0 * polls);
}

}  // namespace

int main(int argc, char** argv) {
  const int polls = argc > 1 ? std::atoi(argv[1]) : 200'000;
  wchar_t temporaria[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temporaria);
  const std::wstring gravacao = std::wstring(temporaria) + L"bench-gravador.txt";
  SetEnvironmentVariableW(L"KOVAGRAVA_ARQUIVO", gravacao.c_str());
  SetEnvironmentVariableW(L"KOVASIM_PAINEL", L"0");

  wchar_t caminho[MAX_PATH];
  std::wstring pasta(caminho, GetModuleFileNameW(nullptr, caminho, MAX_PATH));
  pasta = pasta.substr(0, pasta.rfind(L'\\') + 1);
  const HMODULE virtual_ = LoadLibraryW((pasta + L"gravador\\LUMQSB32.original.dll").c_str());
  const HMODULE gravador = LoadLibraryW((pasta + L"gravador\\LUMQSB32.DLL").c_str());
  if (virtual_ == nullptr || gravador == nullptr) {
    std::printf("bin/gravador/LUMQSB32.DLL and LUMQSB32.original.dll are needed (build test_gravador)\n");
    return 2;
  }
  const auto enfileira = Funcao<decltype(&KovaSim_EnfileiraBytes)>(virtual_, "KovaSim_EnfileiraBytes");
  const auto limpa = Funcao<decltype(&KovaSim_LimpaChamadas)>(virtual_, "KovaSim_LimpaChamadas");
  const Biblioteca direta = Carrega(virtual_);
  const Biblioteca gravada = Carrega(gravador);

  Sessao(gravada, enfileira, limpa, 1000);  // loads the real library, opens the recording
  double semGravar = 0, gravando = 0;
  constexpr int kRodadas = 3;
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    semGravar += Sessao(direta, enfileira, limpa, polls) / kRodadas;
    gravando += Sessao(gravada, enfileira, limpa, polls) / kRodadas;
  }
  const double acrescimo = gravando - semGravar;
  std::printf("%d polls (2 calls each), %d rounds\n", polls, kRodadas);
  std::printf("straight to the virtual terminal: %.3f us per call\n", semGravar);
  std::printf("through the recorder:             %.3f us per call\n", gravando);
  std::printf("added by the recorder:            %.3f us per call (target at most %.1f us, 64-bit)\n", acrescimo, kAlvoUs);
  DeleteFileW(gravacao.c_str());
  // The target is the 64-bit build's on this machine; the 32-bit one runs
  // under an emulator here, where its figure is only reported.
  const bool temAlvo = sizeof(void*) == 8;
  return !temAlvo || acrescimo <= kAlvoUs ? 0 : 1;
}
