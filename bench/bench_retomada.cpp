// What a new load of the virtual terminal pays to go on with a replay: for a
// recording of a million lines (a display text and a key read, in turns,
// on four terminals), a replay halfway through is written out
// (Reproducao::Retrato), and taken up by the same recording's replay made
// anew; the fastest of a few rounds of each, and the size of what the
// unload leaves in the process:
//   build/win64/wine-run.sh build/win64/bin/bench_retomada.exe [lines]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Gravacao.h"
#include "Rede.h"
#include "Reproducao.h"

namespace {

using Relogio = std::chrono::steady_clock;
constexpr int kRodadas = 5;

kova::formato::Registro Linha(double ms, int funcao, int terminal, int resultado, const char* texto = nullptr) {
  kova::formato::Registro registro;
  registro.milissegundos = ms;
  registro.thread = 1;
  registro.funcao = funcao;
  registro.argumentos = {terminal};
  registro.temTexto = texto != nullptr;
  if (texto != nullptr) registro.texto = texto;
  registro.resultado = resultado;
  return registro;
}

double Milissegundos(Relogio::duration duracao) { return std::chrono::duration<double, std::milli>(duracao).count(); }

}  // namespace

int main(int argc, char** argv) {
  const std::size_t linhas = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  kova::formato::Gravacao gravacao;
  gravacao.registros.reserve(linhas);
  for (std::size_t i = 0; i < linhas; ++i) {
    const int terminal = static_cast<int>((i / 2) % 4);
    gravacao.registros.push_back(i % 2 == 0
                                     ? Linha(static_cast<double>(i), KovaSim_EscreveDisplay, terminal, 1, "Total")
                                     : Linha(static_cast<double>(i), KovaSim_LerBuffer, terminal, '5'));
  }
  std::uint32_t agora = 0;
  kova::Rede rede([&] { return agora; });
  kova::reproducao::Reproduz(rede, gravacao, kova::Ritmo{1.0, true});
  for (std::size_t i = 0; i < linhas / 2; ++i) {
    const int terminal = static_cast<int>((i / 2) % 4);
    if (i % 2 == 0)
      rede.EscreveDisplay(terminal, "Total");
    else
      rede.LerBuffer(terminal);
    ++agora;
  }
  double feito = 1e300, novo = 1e300, retomado = 1e300;
  std::string retrato;
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    const auto inicio = Relogio::now();
    retrato = kova::reproducao::EmCurso(rede)->Retrato();
    feito = std::min(feito, Milissegundos(Relogio::now() - inicio));
    kova::Rede outra([&] { return agora; });
    const auto antes = Relogio::now();
    kova::reproducao::Reproduz(outra, gravacao, kova::Ritmo{});
    novo = std::min(novo, Milissegundos(Relogio::now() - antes));
    const auto depois = Relogio::now();
    if (!kova::reproducao::Reproduz(outra, gravacao, kova::Ritmo{}, {}, retrato)) {
      std::printf("the place was not taken up\n");
      return 1;
    }
    retomado = std::min(retomado, Milissegundos(Relogio::now() - depois));
  }
  std::printf(
      "%zu lines, halfway: place %.1f MB, written in %.1f ms; a replay made anew %.1f ms, "
      "made anew and the place taken up %.1f ms\n",
      linhas, static_cast<double>(retrato.size()) / 1e6, feito, novo, retomado);
  return 0;
}
