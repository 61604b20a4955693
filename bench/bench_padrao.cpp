// A script's pattern at the language's limits: compiling the largest
// program, and matching it against display texts from two lines of the
// display to far longer than any program writes, with every position of the
// program alive at every byte (the worst case); beside it a pattern as
// scripts write them, and one that sends a backtracking matcher into years.
//   build/win64/wine-run.sh build/win64/bin/bench_padrao.exe [repeats]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Padrao.h"

namespace {

using kova::roteiro::Padrao;

// Microseconds a call of `faz`, over `vezes` calls.
template <typename Faz>
double Mede(long vezes, Faz faz) {
  bool algum = false;
  const auto inicio = std::chrono::steady_clock::now();
  for (long i = 0; i < vezes; ++i) algum ^= faz();
  const std::chrono::duration<double, std::micro> passou = std::chrono::steady_clock::now() - inicio;
  if (algum) std::fputs("", stdout);  // keeps the calls from being optimized away
  return passou.count() / static_cast<double>(vezes);
}

}  // namespace

int main(int argc, char** argv) {
  const long vezes = argc > 1 ? std::atol(argv[1]) : 200;
  // Every ".*" alive at every byte, close to the largest program: the most
  // work a byte can cost.
  std::string maior = "(.*.*.*.*){100}";
  while (maior.size() < 196) maior += ".*";
  maior += "x";
  const auto pior = Padrao::Compila(maior, nullptr);
  const auto comum = Padrao::Compila("TOTAL [0-9]+,[0-9]{2}", nullptr);
  const auto aninhado = Padrao::Compila("(a*)*b", nullptr);
  if (!pior || !comum || !aninhado) return std::puts("a pattern was refused"), 1;
  std::printf("worst pattern: %zu bytes, %zu instructions (limits %zu, %zu)\n", maior.size(), pior->Tamanho(),
              Padrao::kTamanhoMaximo, Padrao::kInstrucoesMaximas);
  std::printf("compile it           %10.1f us\n", Mede(vezes, [&] { return Padrao::Compila(maior, nullptr).has_value(); }));
  std::printf("compile 256 letters  %10.1f us\n",
              Mede(vezes, [&] { return Padrao::Compila(std::string(256, 'a'), nullptr).has_value(); }));
  for (const std::size_t tamanho : {std::size_t{80}, std::size_t{255}, std::size_t{4096}, std::size_t{65536}}) {
    const std::string texto(tamanho, 'a');
    const long quantas = tamanho > 4096 ? vezes / 20 + 1 : vezes;
    const double umPior = Mede(quantas, [&] { return pior->Casa(texto); });
    std::printf("text of %5zu bytes: worst %10.1f us (%.1f ns a byte), usual %8.2f us, (a*)*b %8.2f us\n", tamanho,
                umPior, umPior * 1000 / static_cast<double>(tamanho), Mede(quantas, [&] { return comum->Casa(texto); }),
                Mede(quantas, [&] { return aninhado->Casa(texto); }));
  }
  return 0;
}
