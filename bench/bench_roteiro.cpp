// What a script adds to each library call, on the model: the console
// program's polling session (a read that finds nothing, then a write to the
// display) without a script, and with scripts of 1, 10 and 100 rules that
// match none of its calls (every rule looked at, the worst case), half of
// them with a pattern for the display text, and a "semDesvios" expectation.
//   build/win64/wine-run.sh build/win64/bin/bench_roteiro.exe [calls]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "ExecucaoDoRoteiro.h"
#include "Rede.h"

namespace {

std::string Script(int regras) {
  std::string json = R"({"versao": 1, "regras": [)";
  for (int i = 0; i < regras; ++i) {
    if (i > 0) json += ", ";
    json += i % 2 == 0 ? R"({"quando": {"funcao": "EscreveDisplay", "terminal": 0, "padrao": "TOTAL [0-9]+,[0-9]{2}"}})"
                       : R"({"quando": {"funcao": "PosicionaCursor", "terminal": 1, "argumentos": [2, 0]}})";
  }
  return json + R"(], "espera": [{"tipo": "semDesvios", "permite": ["IniciaComunicacao"]}]})";
}

// Nanoseconds a call over `chamadas` calls.
double Mede(int regras, long chamadas) {
  double agora = 0;
  kova::Rede rede([&] { return agora; });
  if (regras >= 0) {
    auto lido = kova::roteiro::LeRoteiro(Script(regras));
    rede.PoeAtendente(std::make_unique<kova::roteiro::ExecucaoDoRoteiro>(
        std::move(std::get<kova::roteiro::Roteiro>(lido)), rede, 0));
  }
  rede.IniciaComunicacao();
  const auto inicio = std::chrono::steady_clock::now();
  for (long i = 0; i < chamadas; i += 2) {
    rede.LerBuffer(0);
    rede.EscreveDisplay(0, "1");
    agora += 10;
  }
  const std::chrono::duration<double, std::nano> passou = std::chrono::steady_clock::now() - inicio;
  return passou.count() / static_cast<double>(chamadas);
}

}  // namespace

int main(int argc, char** argv) {
  const long chamadas = argc > 1 ? std::atol(argv[1]) : 200'000;
  std::printf("%ld calls each (a read, then a display write, alternately)\n", chamadas);
  const double sem = Mede(-1, chamadas);
  std::printf("no script      %8.0f ns a call\n", sem);
  for (const int regras : {1, 10, 100}) {
    const double com = Mede(regras, chamadas);
    std::printf("%3d rules      %8.0f ns a call (+%.0f ns)\n", regras, com, com - sem);
  }
  return 0;
}
