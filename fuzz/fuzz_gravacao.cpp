// Fuzz target: a recording's text, as the replay tool, the virtual
// terminal's replay and the control API read it. Whatever the text, reading
// ends with a recording or a refusal with its line; the reader that takes
// the text piece by piece agrees with the whole-text one; a recording read
// and written back reads again and is written the same, and the script made
// from it reads back; the replay loads it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "CargaDaReproducao.h"
#include "ConversaoDaGravacao.h"
#include "Gravacao.h"
#include "Roteiro.h"

namespace {

using namespace kova;

// Counts what the piecewise reader hands on.
class Contador final : public formato::LeitorDeGravacao::Destino {
 public:
  void Cabecalho(const formato::Cabecalho&) override { ++cabecalhos; }
  void Registro(const formato::Registro&) override { ++registros; }
  std::size_t cabecalhos = 0;
  std::size_t registros = 0;
};

// A property that does not hold: a finding, named on the log.
void Confere(bool condicao, const char* oQue) {
  if (condicao) return;
  std::fprintf(stderr, "propriedade violada: %s\n", oQue);
  std::abort();
}

std::string Escrita(const formato::Gravacao& gravacao) {
  std::string texto = formato::LinhaDoCabecalho(gravacao.cabecalho) + "\r\n";
  formato::AcrescentaLinhas(gravacao.registros, texto);
  return texto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  const auto lida = formato::LeGravacao(texto);

  Contador contador;
  formato::LeitorDeGravacao leitor(contador);
  // Pieces of a size the text chooses, so that lines are cut anywhere.
  const std::size_t pedaco = tamanho == 0 ? 1 : 1 + dados[0] % 13;
  for (std::size_t i = 0; i < tamanho; i += pedaco)
    if (!leitor.Acrescenta(texto.substr(i, pedaco))) break;
  const auto erro = leitor.Termina();
  Confere(erro.has_value() == std::holds_alternative<formato::ErroDeLeitura>(lida), "the two readers agree");

  if (const auto* gravacao = std::get_if<formato::Gravacao>(&lida)) {
    Confere(contador.cabecalhos == 1 && contador.registros == gravacao->registros.size(), "the piecewise reader hands on every call");
    // Written back (milliseconds to the writer's precision, in the current
    // version), it reads again, and is written the same.
    const std::string escrita = Escrita(*gravacao);
    const auto relida = formato::LeGravacao(escrita);
    const auto* outra = std::get_if<formato::Gravacao>(&relida);
    Confere(outra != nullptr && outra->registros.size() == gravacao->registros.size() && Escrita(*outra) == escrita,
            "a recording written back reads and is written the same");
    const auto roteiro = roteiro::LeRoteiro(roteiro::RoteiroDaGravacao(*gravacao, "fuzz.txt"));
    Confere(std::holds_alternative<roteiro::Roteiro>(roteiro), "the script made from a recording reads back");
  } else {
    Confere(std::get<formato::ErroDeLeitura>(lida).linha == erro->linha, "the two readers refuse at the same line");
  }

  const auto carregada = CarregaReproducao(texto, Ritmo{});
  (void)carregada;
  return 0;
}
