// The console example run against the virtual terminal: what an operator
// does on the terminal (keys, a scan) is scripted in the example's own waits,
// so each run takes the same path; its output, the terminal's display and
// the trace of its calls are checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Eco.h"
#include "Protocolo.h"
#include "SimControl.h"

namespace {

using device::kCr;
using device::kEsc;
using device::kEtx;
using device::kStx;
constexpr char kCodigo[] = "7891234567895";

std::string Linha(const std::string& texto) { return texto + std::string(KovaSim_ColunasDisplay - texto.size(), ' '); }

// What the operator does, one step at each wait of the example.
std::vector<std::function<void()>> roteiro;
std::size_t esperas = 0;

void EsperaDoRoteiro() {
  if (esperas < roteiro.size()) {
    roteiro[esperas++]();
    return;
  }
  // The example waits for something the script never does: it would wait
  // for ever.
  std::fprintf(stderr, "the example waited %zu times; the script has %zu steps\n", esperas + 1, roteiro.size());
  std::abort();
}

struct Execucao {
  int resultado;
  std::string saida;
};

Execucao Executa() {
  esperas = 0;
  std::FILE* arquivo = std::tmpfile();
  if (arquivo == nullptr) throw std::runtime_error("no temporary file");
  Execucao execucao{ExecutaEco(arquivo, &EsperaDoRoteiro), {}};
  std::rewind(arquivo);
  char bloco[256];
  for (std::size_t lidos; (lidos = std::fread(bloco, 1, sizeof bloco, arquivo)) > 0;) execucao.saida.append(bloco, lidos);
  std::fclose(arquivo);
  return execucao;
}

class ExemploConsole : public testing::Test {
 protected:
  void SetUp() override { sim::Reinicia(); }
};

// The keypad sends "12", then "A" and ENTER; then the reader answers as the
// case says.
TEST_F(ExemploConsole, EcoaOTecladoAteEnterELeOCodigoDoLeitor) {
  const struct {
    const char* nome;
    std::function<void()> leitor;
    std::string resposta;  // what the reader queued
    const char* fim;       // the example's last lines
    int resultado;
  } casos[] = {
      {"scan", [] { EXPECT_TRUE(sim::Leitura(0, kCodigo)); }, std::string(1, kStx) + kCodigo + kEtx,
       "Código lido: 7891234567895\n", 0},
      {"ESC", [] { EXPECT_TRUE(sim::TeclaEsc(0)); }, std::string{kEsc, kCr}, "Leitura cancelada (ESC).\n", 1},
      {"time-out", [] { EXPECT_TRUE(sim::TimeoutLeitor(0)); }, std::string{1, kCr}, "Leitor sem leitura (time-out).\n",
       1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    sim::Reinicia();
    roteiro = {
        [] { sim::EnfileiraBytes(0, "12"); },
        [] { sim::EnfileiraBytes(0, std::string("A") + kCr); },
        [&caso] {
          EXPECT_TRUE(sim::LeitorArmado(0)) << "armed before it waits for a code";
          caso.leitor();
        },
    };
    const Execucao execucao = Executa();

    EXPECT_EQ(esperas, roteiro.size()) << "one wait for each step, none more";
    EXPECT_EQ(execucao.resultado, caso.resultado);
    EXPECT_EQ(execucao.saida, std::string("Terminal 0: saudação escrita no display.\n"
                                          "Digite no teclado do terminal; ENTER termina.\n"
                                          "> 12A\n"
                                          "Leitor armado: passe um código de barras ou CMC-7.\n") +
                                  caso.fim + "Comunicação encerrada.\n");
    EXPECT_EQ(sim::LinhaDisplay(0, 1), Linha("Ol\xE1! Tecle e confirme com ENTER."));
    EXPECT_EQ(sim::LinhaDisplay(0, 2), Linha("12A"));
    EXPECT_FALSE(sim::ComunicacaoAberta());

    // The trace: every call but the reads, in order; the reads hand over
    // every byte queued and find nothing once at each wait.
    std::vector<std::string> chamadas;
    std::string bytesLidos;
    int leiturasVazias = 0;
    for (const auto& chamada : sim::Chamadas()) {
      if (chamada.funcao == KovaSim_LerBuffer) {
        EXPECT_EQ(chamada.argumentos[0], 0);
        if (chamada.resultado == 0) ++leiturasVazias;
        else bytesLidos += static_cast<char>(chamada.resultado);
        continue;
      }
      std::string texto = std::to_string(chamada.funcao);
      for (int i = 0; i < chamada.numeroArgumentos; ++i) texto += " " + std::to_string(chamada.argumentos[i]);
      if (chamada.temTexto) texto += std::string(" \"") + chamada.texto + "\"";
      chamadas.push_back(texto + " = " + std::to_string(chamada.resultado));
    }
    auto chamada = [](KovaSimFuncao funcao, const std::string& resto) { return std::to_string(funcao) + resto; };
    const std::vector<std::string> esperadas{
        chamada(KovaSim_IniciaComunicacao, " = 1"),
        chamada(KovaSim_SelecionaProtocolo, " 0 = 1"),
        chamada(KovaSim_LimpaDisplay, " 0 = 1"),
        chamada(KovaSim_EscreveDisplay, " 0 \"Ol\xE1! Tecle e confirme com ENTER.\" = 1"),
        chamada(KovaSim_PosicionaCursor, " 0 2 0 = 1"),
        chamada(KovaSim_EscreveDisplay, " 0 \"1\" = 1"),
        chamada(KovaSim_EscreveDisplay, " 0 \"2\" = 1"),
        chamada(KovaSim_EscreveDisplay, " 0 \"A\" = 1"),
        chamada(KovaSim_LeituraCodigoBarras, " 0 = 1"),
        chamada(KovaSim_FechaComunicacao, " = 1"),
    };
    EXPECT_EQ(chamadas, esperadas);
    EXPECT_EQ(bytesLidos, std::string("12A") + kCr + caso.resposta);
    EXPECT_EQ(leiturasVazias, 3);
  }
}

}  // namespace
