// A replay's place written out, and taken up again by the same recording's
// replay made anew in another load of the library.
#include "Reproducao.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kova {
namespace {

constexpr std::string_view kMarca = "KovaSim retrato 3\n";

// Writes the fields Reproducao::Campos lists (kLe false: its checks hold by
// themselves), or reads them back (kLe true): once anything is missing or
// does not fit, every read fails.
template <bool kLe>
class Retratista {
 public:
  explicit Retratista(std::string_view lido = {}) : lido_(lido) {}
  template <typename T>
  void Valor(T& valor) {
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (!kLe) {
      escrito_.append(reinterpret_cast<const char*>(&valor), sizeof valor);
    } else if (!ok_ || lido_.size() < sizeof valor) {
      ok_ = false;
    } else {
      std::memcpy(&valor, lido_.data(), sizeof valor);
      lido_.remove_prefix(sizeof valor);
    }
  }
  template <typename A, typename B>
  void Valor(std::pair<A, B>& par) {
    Valor(par.first);
    Valor(par.second);
  }
  template <typename S>
  void Texto(S& texto) {
    const std::size_t tamanho = Tamanho(texto.size(), 1);
    if constexpr (kLe) {
      texto.assign(lido_.substr(0, tamanho));
      lido_.remove_prefix(tamanho);
    } else {
      escrito_ += texto;
    }
  }
  // A map that grows as the replay goes: its keys and values.
  template <typename M>
  void Mapa(M& mapa) {
    using Chave = typename M::key_type;
    const std::size_t tamanho = Tamanho(mapa.size(), sizeof(Chave) + sizeof(typename M::mapped_type));
    if constexpr (kLe) {
      mapa.clear();
      for (std::size_t i = 0; i < tamanho; ++i) {
        Chave chave{};
        Valor(chave);
        Valor(mapa[chave]);
      }
    } else {
      for (auto& [chave, valor] : mapa) Valor(chave), Valor(valor);
    }
  }
  template <typename Itens, typename Campo>
  void Lista(Itens& itens, const Campo& campos) {
    const std::size_t tamanho = Tamanho(itens.size(), 1);
    if constexpr (kLe) itens.resize(tamanho);
    for (auto& item : itens) campos(item);
  }
  // A map the recording fixes: its keys, and what `campos` lists of each value.
  template <typename M, typename Campo>
  void Cada(M& mapa, const Campo& campos) {
    Confere(Tamanho(mapa.size(), 1) == mapa.size());
    for (auto& [chave, valor] : mapa) {
      auto lida = chave;
      Valor(lida);
      Confere(lida == chave);
      campos(valor);
    }
  }
  // Bytes are only ever taken from the front: how many are left.
  template <typename Fila>
  void Restantes(Fila& fila) {
    const std::size_t restantes = Tamanho(fila.size(), 0);
    Confere(restantes <= fila.size());
    if constexpr (kLe)
      if (ok_) fila.erase(fila.begin(), fila.end() - static_cast<std::ptrdiff_t>(restantes));
  }
  void Confere(bool certo) {
    if constexpr (kLe) ok_ = ok_ && certo;
  }
  std::string Escrito() && { return std::move(escrito_); }
  bool Fim() const { return ok_ && lido_.empty(); }

 private:
  // A count (written, or read: of things of at least `porItem` bytes each,
  // 0: of none, that the rest holds).
  std::size_t Tamanho(std::size_t tamanho, std::size_t porItem) {
    std::uint64_t valor = tamanho;
    Valor(valor);
    Confere(valor <= (porItem == 0 ? SIZE_MAX : lido_.size() / porItem));
    return ok_ ? static_cast<std::size_t>(valor) : 0;
  }
  std::string escrito_{kMarca};
  std::string_view lido_;
  bool ok_ = true;
};

// A count kept beside lines the recording fixes: how far along `linhas` it has gone.
template <typename V, typename N, typename L>
void Contagem(V& v, N& feitas, const L& linhas) {
  v.Valor(feitas);
  v.Confere(feitas <= linhas.size());
}

}  // namespace

// Every field that changes as the replay goes, once, with what a place read
// back must hold; the fields the recording fixes only as keys.
template <typename R, typename V>
void TempoDaReproducao::Campos(R& t, V& v) {
  v.Valor(t.ritmo_);
  v.Valor(t.inicio_);
  v.Cada(t.bytes_, [&](auto& fila) { v.Restantes(fila); });
  v.Cada(t.bytesDaThread_, [&](auto& par) { Contagem(v, par.second, par.first); });
}

template <typename R, typename V, typename N>
void RelatorioDaReproducao::Campos(R& r, V& v, const N& noArquivo) {
  v.Valor(r.numero_);
  v.Valor(r.conferidas_);
  v.Valor(r.desviadas_);
  v.Valor(r.anotados_);
  v.Lista(r.feitas_, [&](auto& feita) {
    v.Valor(feita.numero);
    v.Texto(feita.texto);
    v.Valor(feita.vezes);
  });
  v.Lista(r.desvios_, [&](auto& desvio) {
    v.Valor(desvio.numero);
    v.Valor(desvio.tipo);
    v.Valor(desvio.registro);
    v.Texto(desvio.feita);
    v.Confere(noArquivo(desvio.registro));
  });
}

template <typename R, typename V>
void Reproducao::Campos(R& r, V& v) {
  std::uint64_t linhas = r.gravacao_.size();
  v.Valor(linhas);
  v.Confere(linhas == r.gravacao_.size());
  const auto noArquivo = [&](long registro) { return registro < static_cast<long>(linhas); };
  TempoDaReproducao::Campos(r.tempo_, v);
  const auto valor = [&](auto& campo) { v.Valor(campo); };
  v.Lista(r.estados_, valor);
  v.Lista(r.quando_, valor);
  v.Lista(r.numeros_, valor);
  v.Confere(r.estados_.size() == linhas && r.quando_.size() == linhas && r.numeros_.size() == linhas);
  v.Cada(r.filas_, [&](auto& fila) {
    v.Valor(fila.cabeca);
    v.Valor(fila.ultima);
    v.Valor(fila.threadDaUltima);
    v.Valor(fila.numeroDaUltima);
    v.Confere(fila.cabeca <= fila.registros.size() && noArquivo(fila.ultima));
  });
  v.Mapa(r.lugares_);
  for (const auto& [dono, lugar] : r.lugares_) v.Confere(lugar >= 0 && noArquivo(lugar));
  v.Cada(r.ciclos_, [&](auto& par) { Contagem(v, par.second, par.first); });
  v.Cada(r.varreduras_, [&](auto& varredura) { Contagem(v, varredura.varridas, varredura.linhas); });
  v.Lista(r.passagens_, valor);
  for (const Passagem& passagem : r.passagens_) v.Confere(passagem.registro < linhas);
  v.Valor(r.primeiraPassagem_);
  v.Confere(r.primeiraPassagem_ <= r.passagens_.size());
  v.Valor(r.pendentes_);
  v.Valor(r.pendentesAntes_);
  v.Valor(r.saltadas_);
  v.Valor(r.alcance_);
  v.Confere(noArquivo(r.alcance_));
  v.Mapa(r.vazias_);
  RelatorioDaReproducao::Campos(r.relatorio_, v, noArquivo);
}

std::string Reproducao::Retrato() const {
  Retratista<false> escrita;
  Campos(*this, escrita);
  return std::move(escrita).Escrito();
}

bool Reproducao::Retoma(std::string_view retrato) {
  if (!retrato.starts_with(kMarca)) return false;
  Retratista<true> leitura(retrato.substr(kMarca.size()));
  Campos(*this, leitura);
  return leitura.Fim();
}

}  // namespace kova
