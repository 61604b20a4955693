// What the recorder adds to each call, function by function: each called
// over and over straight into a library that answers at once
// (BibliotecaInstantanea.cpp), then the same calls through the recorder in
// front of it, which records into a temporary file; and a polling session
// (a read and its echo on the display each poll, a key now and then), as
// our program's keypad reading polls. A read is measured twice: idle (a
// repeat of the idle cycle, which only counts) and with a byte each time
// (written every time). Both libraries are taken from bin/gravador, which
// test_gravador's build lays out:
//   build/win64/wine-run.sh build/win64/bin/bench_gravador.exe [calls]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LUMQSB32.h"
#include "FuncaoDoModulo.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr double kAlvoUs = 1.0;  // most the recorder may add to any call, on average (both builds)
constexpr int kPollsPorTecla = 100;
// Each case is timed in many short rounds, the two libraries in turn, and
// the fastest round of each kept: on a machine shared with other work the
// slower rounds measure the other work.
constexpr int kRodadas = 15;


// The eleven functions of one of the two libraries.
struct Biblioteca {
  explicit Biblioteca(HMODULE modulo)
      : inicia(win::FuncaoDoModulo<decltype(inicia)>(modulo, "Lumarq_KOVA_IniciaComunicacao")),
        fecha(win::FuncaoDoModulo<decltype(fecha)>(modulo, "Lumarq_KOVA_FechaComunicacao")),
        protocolo(win::FuncaoDoModulo<decltype(protocolo)>(modulo, "Lumarq_KOVA_SelecionaProtocolo")),
        limpa(win::FuncaoDoModulo<decltype(limpa)>(modulo, "Lumarq_KOVA_LimpaDisplay")),
        escreve(win::FuncaoDoModulo<decltype(escreve)>(modulo, "Lumarq_KOVA_EscreveDisplay")),
        cursor(win::FuncaoDoModulo<decltype(cursor)>(modulo, "Lumarq_KOVA_PosicionaCursor")),
        lerBuffer(win::FuncaoDoModulo<decltype(lerBuffer)>(modulo, "Lumarq_KOVA_LerBuffer")),
        serial(win::FuncaoDoModulo<decltype(serial)>(modulo, "Lumarq_KOVA_EnviaSerial")),
        firmware(win::FuncaoDoModulo<decltype(firmware)>(modulo, "Lumarq_KOVA_VersaoFirmware")),
        comando(win::FuncaoDoModulo<decltype(comando)>(modulo, "Lumarq_KOVA_ComandoGenerico")),
        codigoBarras(win::FuncaoDoModulo<decltype(codigoBarras)>(modulo, "Lumarq_KOVA_LeituraCodigoBarras")) {}

  decltype(&Lumarq_KOVA_IniciaComunicacao) inicia;
  decltype(&Lumarq_KOVA_FechaComunicacao) fecha;
  decltype(&Lumarq_KOVA_SelecionaProtocolo) protocolo;
  decltype(&Lumarq_KOVA_LimpaDisplay) limpa;
  decltype(&Lumarq_KOVA_EscreveDisplay) escreve;
  decltype(&Lumarq_KOVA_PosicionaCursor) cursor;
  decltype(&Lumarq_KOVA_LerBuffer) lerBuffer;
  decltype(&Lumarq_KOVA_EnviaSerial) serial;
  decltype(&Lumarq_KOVA_VersaoFirmware) firmware;
  decltype(&Lumarq_KOVA_ComandoGenerico) comando;
  decltype(&Lumarq_KOVA_LeituraCodigoBarras) codigoBarras;
};

// Terminal 0 has nothing to read; this one sends a byte at every read.
constexpr int kComByte = 0x35;

// One case: calls of one function (or, for the session, polls of two calls
// each).
struct Caso {
  const char* nome;
  int chamadasPorVolta;
  void (*volta)(const Biblioteca&, int i);
};

const Caso kCasos[] = {
    {"IniciaComunicacao", 1, [](const Biblioteca& b, int) { b.inicia(); }},
    {"SelecionaProtocolo", 1, [](const Biblioteca& b, int) { b.protocolo(0); }},
    {"LimpaDisplay", 1, [](const Biblioteca& b, int) { b.limpa(0); }},
    {"EscreveDisplay", 1, [](const Biblioteca& b, int) { b.escreve(0, "Total: R$ 12,34"); }},
    {"PosicionaCursor", 1, [](const Biblioteca& b, int i) { b.cursor(0, 1, i % 40); }},
    {"LerBuffer, idle", 1, [](const Biblioteca& b, int) { b.lerBuffer(0); }},
    {"LerBuffer, a byte", 1, [](const Biblioteca& b, int) { b.lerBuffer(kComByte); }},
    {"EnviaSerial", 1, [](const Biblioteca& b, int) { b.serial(0, 'A', 'S'); }},
    {"VersaoFirmware", 1, [](const Biblioteca& b, int) { b.firmware(0); }},
    {"ComandoGenerico", 1, [](const Biblioteca& b, int) { b.comando(0, 14); }},
    {"LeituraCodigoBarras", 1, [](const Biblioteca& b, int) { b.codigoBarras(0); }},
    {"FechaComunicacao", 1, [](const Biblioteca& b, int) { b.fecha(); }},
    {"polling session", 2,
     [](const Biblioteca& b, int i) {
       const char eco[] = {static_cast<char>(b.lerBuffer(i % kPollsPorTecla == 0 ? kComByte : 0)), '\0'};
       b.escreve(0, eco);
     }},
};

// Microseconds per call of `voltas` turns of the case.
double Mede(const Caso& caso, const Biblioteca& biblioteca, int voltas) {
  biblioteca.limpa(0);  // ends the last case's idle run
  const auto inicio = Relogio::now();
  for (int i = 0; i < voltas; ++i) caso.volta(biblioteca, i);
  const double us = std::chrono::duration<double, std::micro>(Relogio::now() - inicio).count();
  return us / (static_cast<double>(caso.chamadasPorVolta) * voltas);
}

}  // namespace

int main(int argc, char** argv) {
  const int voltas = argc > 1 ? std::atoi(argv[1]) : 10'000;
  wchar_t temporaria[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temporaria);
  const std::wstring gravacao = std::wstring(temporaria) + L"bench-gravador.txt";
  SetEnvironmentVariableW(L"KOVAGRAVA_ARQUIVO", gravacao.c_str());

  wchar_t caminho[MAX_PATH];
  std::wstring pasta(caminho, GetModuleFileNameW(nullptr, caminho, MAX_PATH));
  pasta = pasta.substr(0, pasta.rfind(L'\\') + 1);
  const std::wstring instantanea = pasta + L"gravador\\LUMQSB32.instantanea.dll";
  SetEnvironmentVariableW(L"KOVAGRAVA_BIBLIOTECA", instantanea.c_str());
  const HMODULE real = LoadLibraryW(instantanea.c_str());
  const HMODULE gravador = LoadLibraryW((pasta + L"gravador\\LUMQSB32.DLL").c_str());
  if (real == nullptr || gravador == nullptr) {
    std::printf("bin/gravador/LUMQSB32.DLL and LUMQSB32.instantanea.dll are needed (build bench_gravador)\n");
    return 2;
  }
  const Biblioteca direta(real);
  const Biblioteca gravada(gravador);

  gravada.inicia();  // loads the real library, opens the recording
  std::printf("%d calls of each function (polls of 2 calls for the session), fastest of %d rounds; us per call\n",
              voltas, kRodadas);
  std::printf("%-22s %10s %10s %10s\n", "", "straight", "recorded", "added");
  double pior = 0;
  for (const Caso& caso : kCasos) {
    double semGravar = 1e9, gravando = 1e9;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      semGravar = std::min(semGravar, Mede(caso, direta, voltas));
      gravando = std::min(gravando, Mede(caso, gravada, voltas));
    }
    const double acrescimo = gravando - semGravar;
    pior = std::max(pior, acrescimo);
    std::printf("%-22s %10.3f %10.3f %10.3f\n", caso.nome, semGravar, gravando, acrescimo);
  }
  std::printf("most added to a call: %.3f us (target at most %.1f us, %d-bit build)\n", pior, kAlvoUs,
              static_cast<int>(sizeof(void*) * 8));
  // The recorder reads the system's clock once a call: its share of the above.
  double relogio = 1e9;
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    LARGE_INTEGER agora{};
    const auto inicio = Relogio::now();
    for (int i = 0; i < voltas; ++i) QueryPerformanceCounter(&agora);
    relogio = std::min(relogio, std::chrono::duration<double, std::micro>(Relogio::now() - inicio).count() / voltas);
  }
  std::printf("of which the clock (QueryPerformanceCounter): %.3f us\n", relogio);
  FreeLibrary(gravador);  // the recording closes
  DeleteFileW(gravacao.c_str());
  // Under an emulator (a 32-bit build where the kernel refuses 32-bit
  // programs) the figure means nothing; natively both builds have the target.
  return pior <= kAlvoUs ? 0 : 1;
}
