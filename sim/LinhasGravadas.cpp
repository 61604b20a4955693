// Holding a recording's lines compactly for the replay.
#include "LinhasGravadas.h"

#include <algorithm>
#include <cstring>

namespace kova::gravadas {
namespace {

// Size of a storage block for texts: many short texts share one allocation, and Guarda makes a
// larger block only for a longer text.
constexpr std::size_t kBloco = 64 * 1024;

}  // namespace

Linhas::Linhas(const formato::Gravacao& gravacao) : cabecalho_(gravacao.cabecalho) {
  for (const formato::Registro& registro : gravacao.registros) Registro(registro);
}

// Copies the text to the free end of the newest block. The view stays good while the block lives:
// growing blocos_ moves the pointers, not the characters.
std::string_view Linhas::Guarda(std::string_view texto) {
  if (texto.empty()) return {};
  if (texto.size() > livres_) {
    // A text of 70000 bytes gets a block of just that size and leaves livres_ at 0, so the next
    // text opens another. What was free in the earlier block is given up.
    livres_ = std::max(kBloco, texto.size());
    blocos_.push_back(std::make_unique<char[]>(livres_));
    livre_ = blocos_.back().get();
  }
  char* const destino = livre_;
  std::memcpy(destino, texto.data(), texto.size());
  livre_ += texto.size();
  livres_ -= texto.size();
  return {destino, texto.size()};
}

void Linhas::Registro(const formato::Registro& registro) {
  Compacta linha{};
  linha.milissegundos = registro.milissegundos;
  linha.thread = registro.thread;
  linha.resultado = registro.resultado;
  std::copy(registro.argumentos.begin(), registro.argumentos.end(), linha.argumentos.begin());
  linha.funcao = static_cast<std::uint8_t>(registro.funcao);
  linha.numeroArgumentos = static_cast<std::uint8_t>(registro.argumentos.size());
  linha.temTexto = registro.temTexto;
  linha.textoNulo = registro.textoNulo;
  // kNenhum marks a line without a stored text; temTexto and textoNulo still tell an empty text
  // from none.
  linha.texto = kNenhum;
  if (!registro.texto.empty()) {
    linha.texto = static_cast<std::uint32_t>(textos_.size());
    textos_.push_back(Guarda(registro.texto));
  }
  linha.serie = kNenhum;
  // Only a folded run needs its count and duration, so a single call takes no entry in series_.
  if (registro.repeticoes > 1) {
    linha.serie = static_cast<std::uint32_t>(series_.size());
    series_.push_back({registro.repeticoes, registro.duracao});
  }
  linhas_.push_back(linha);
}

// Puts a line together again from the compact form and its side tables. The index is not checked.
Gravada Linhas::operator[](std::size_t i) const {
  const Compacta& linha = linhas_[i];
  Gravada gravada;
  gravada.milissegundos = linha.milissegundos;
  gravada.thread = linha.thread;
  gravada.funcao = linha.funcao;
  gravada.argumentos.assign(linha.argumentos.begin(), linha.argumentos.begin() + linha.numeroArgumentos);
  gravada.temTexto = linha.temTexto;
  gravada.textoNulo = linha.textoNulo;
  if (linha.texto != kNenhum) gravada.texto = textos_[linha.texto];
  gravada.resultado = linha.resultado;
  if (linha.serie != kNenhum) {
    gravada.repeticoes = series_[linha.serie].repeticoes;
    gravada.duracao = series_[linha.serie].duracao;
  }
  return gravada;
}

}  // namespace kova::gravadas
