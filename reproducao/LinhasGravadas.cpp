// Holding a recording's lines compactly for the replay.
#include "LinhasGravadas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kova::gravadas {
namespace {

constexpr std::size_t kBloco = 64 * 1024;

}  // namespace

Linhas::Linhas(const formato::Gravacao& gravacao) : cabecalho_(gravacao.cabecalho) {
  for (const formato::Registro& registro : gravacao.registros) Registro(registro);
}

std::string_view Linhas::Guarda(std::string_view texto) {
  if (texto.empty()) return {};
  if (texto.size() > livres_) {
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

std::uint16_t Linhas::NumeroDaThread(std::uint32_t thread) {
  if (const auto numero = numerosDasThreads_.find(thread); numero != numerosDasThreads_.end()) return numero->second;
  if (threads_.size() > 0xFFFF) throw std::length_error("more than 65,536 threads");
  const auto numero = static_cast<std::uint16_t>(threads_.size());
  threads_.push_back(thread);
  numerosDasThreads_.emplace(thread, numero);
  return numero;
}

void Linhas::Registro(const formato::Registro& registro) {
  static_assert(sizeof(Compacta) == 32);
  Compacta linha{};
  linha.milissegundos = registro.milissegundos;
  linha.resultado = registro.resultado;
  std::copy(registro.argumentos.begin(), registro.argumentos.end(), linha.argumentos.begin());
  linha.thread = NumeroDaThread(registro.thread);
  linha.funcao = static_cast<std::uint8_t>(registro.funcao);
  linha.marcas = static_cast<std::uint8_t>(registro.argumentos.size()) | (registro.temTexto ? kTemTexto : 0) |
                 (registro.textoNulo ? kTextoNulo : 0);
  linha.extra = kNenhum;
  if (!registro.texto.empty() || registro.repeticoes > 1) {
    linha.extra = static_cast<std::uint32_t>(extras_.size());
    extras_.push_back({Guarda(registro.texto), registro.repeticoes, registro.duracao});
  }
  linhas_.push_back(linha);
}

Gravada Linhas::operator[](std::size_t i) const {
  const Compacta& linha = linhas_[i];
  Gravada gravada;
  gravada.milissegundos = linha.milissegundos;
  gravada.thread = threads_[linha.thread];
  gravada.funcao = linha.funcao;
  gravada.argumentos.assign(linha.argumentos.begin(), linha.argumentos.begin() + (linha.marcas & kNumeroDeArgumentos));
  gravada.temTexto = (linha.marcas & kTemTexto) != 0;
  gravada.textoNulo = (linha.marcas & kTextoNulo) != 0;
  gravada.resultado = linha.resultado;
  if (linha.extra != kNenhum) {
    const Extra& extra = extras_[linha.extra];
    gravada.texto = extra.texto;
    gravada.repeticoes = extra.repeticoes;
    gravada.duracao = extra.duracao;
  }
  return gravada;
}

}  // namespace kova::gravadas
