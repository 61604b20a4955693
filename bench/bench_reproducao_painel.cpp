// What the panel's look at a replay costs under the model's lock, and what
// loading a recording costs before the lock is taken. A recording of two
// threads on two terminals (a display write, then a key, on each; the
// threads' lines interleaved in time) is loaded from its text and started;
// the program makes the first half of its calls; then the replay's
// situation (what the panel reads every 100 ms) is read over and over,
// against the whole report (what the panel's look rebuilt every time before
// the situation was kept call by call):
//   build/win64/wine-run.sh build/win64/bin/bench_reproducao_painel.exe [lines]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "CargaDaReproducao.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "Rede.h"

namespace {

using Relogio = std::chrono::steady_clock;

double Milissegundos(Relogio::duration duracao) {
  return std::chrono::duration<double, std::milli>(duracao).count();
}

kova::formato::Registro Linha(double ms, std::uint32_t thread, KovaSimFuncao funcao, kova::formato::Argumentos argumentos,
                              int resultado, const char* texto = nullptr) {
  kova::formato::Registro registro = teste::Linha(ms, funcao, std::move(argumentos), resultado, texto);
  registro.thread = thread;
  return registro;
}

// `linhas` lines: per step, on terminal step % 2 from thread 1 + step % 2, a
// display write and the key that followed it 5 ms later.
std::string Gravacao(std::size_t linhas) {
  std::string texto = kova::formato::LinhaDoCabecalho({}) + "\r\n";
  texto.reserve(linhas * 48);
  texto += kova::formato::LinhaDoRegistro(Linha(0, 1, KovaSim_IniciaComunicacao, {}, 1)) + "\r\n";
  for (std::size_t passo = 0; 2 * passo + 1 < linhas; ++passo) {
    const int terminal = static_cast<int>(passo % 2);
    const double ms = 1.0 + 10.0 * static_cast<double>(passo / 2);
    const auto thread = static_cast<std::uint32_t>(1 + terminal);
    texto += kova::formato::LinhaDoRegistro(Linha(ms, thread, KovaSim_EscreveDisplay, {terminal}, 1, "Tecle")) + "\r\n";
    texto += kova::formato::LinhaDoRegistro(Linha(ms + 5, thread, KovaSim_LerBuffer, {terminal}, '1')) + "\r\n";
  }
  return texto;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t linhas = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
  const std::string texto = Gravacao(linhas);
  std::printf("Grava\xE7\xE3o de %zu linhas, %.1f MB\n", linhas, static_cast<double>(texto.size()) / 1e6);

  double agora = 0;
  std::uint32_t thread = 1;
  kova::Rede rede{[&agora] { return agora; }, kova::Rede::kLimiteChamadas, {}, {}, [&thread] { return thread; }};
  const auto antesDaCarga = Relogio::now();
  auto carregada = kova::CarregaReproducao(texto, kova::Ritmo{1.0, true});
  const auto depoisDaCarga = Relogio::now();
  if (!std::holds_alternative<std::unique_ptr<kova::Reproducao>>(carregada)) {
    std::printf("a grava\xE7\xE3o n\xE3o carregou\n");
    return 1;
  }
  kova::reproducao::Reproduz(rede, std::move(std::get<std::unique_ptr<kova::Reproducao>>(carregada)));
  const auto depoisDoInicio = Relogio::now();
  std::printf("Carga (fora da trava): %.1f ms \xB7 in\xED" "cio (sob a trava): %.3f ms\n",
              Milissegundos(depoisDaCarga - antesDaCarga), Milissegundos(depoisDoInicio - depoisDaCarga));

  // The program: the first half of the recorded calls.
  rede.IniciaComunicacao();
  for (std::size_t passo = 0; 4 * passo + 1 < linhas; ++passo) {
    const int terminal = static_cast<int>(passo % 2);
    thread = static_cast<std::uint32_t>(1 + terminal);
    agora = 1.0 + 10.0 * static_cast<double>(passo / 2);
    rede.EscreveDisplay(terminal, "Tecle");
    agora += 5;
    rede.LerBuffer(terminal);
  }

  const kova::Reproducao& reproducao = *kova::reproducao::EmCurso(rede);
  constexpr int kOlhadas = 1000;
  std::size_t soma = 0;
  const auto antes = Relogio::now();
  for (int i = 0; i < kOlhadas; ++i) soma += reproducao.Situacao().linha;
  const double situacao = 1000 * Milissegundos(Relogio::now() - antes) / kOlhadas;
  const auto antesDoRelatorio = Relogio::now();
  soma += reproducao.Relatorio("bench").size();
  const double relatorio = Milissegundos(Relogio::now() - antesDoRelatorio);
  const auto vista = reproducao.Situacao();
  std::printf("Olhada do painel (sob a trava): %.3f \xB5s \xB7 relat\xF3rio inteiro: %.1f ms (linha %zu de %zu, n\xE3o usadas %llu)\n",
              situacao, relatorio, vista.linha, vista.linhas, static_cast<unsigned long long>(vista.naoUsadas));
  return soma == 0 ? 1 : 0;
}
