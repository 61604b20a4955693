// A replay's place written out, and taken up again by the same recording's
// replay made anew in another load of the library.
#include "Reproducao.h"

#include <cstring>
#include <type_traits>

namespace kova {
namespace {

constexpr std::string_view kMarca = "KovaSim retrato 2\n";

class Escrita {
 public:
  template <typename T>
  void Valor(const T& valor) {
    static_assert(std::is_trivially_copyable_v<T>);
    texto_.append(reinterpret_cast<const char*>(&valor), sizeof valor);
  }
  void Texto(const std::string& texto) {
    Valor(static_cast<std::uint64_t>(texto.size()));
    texto_ += texto;
  }
  template <typename T>
  void Vetor(const std::vector<T>& valores) {
    Valor(static_cast<std::uint64_t>(valores.size()));
    for (const T& valor : valores) Valor(valor);
  }
  template <typename K, typename V>
  void Mapa(const std::map<K, V>& mapa) {
    Valor(static_cast<std::uint64_t>(mapa.size()));
    for (const auto& [chave, valor] : mapa) {
      Valor(chave);
      Valor(valor);
    }
  }
  std::string& operator*() { return texto_; }

 private:
  std::string texto_;
};

// Reads what Escrita wrote; once anything is missing, every read fails.
class Leitura {
 public:
  explicit Leitura(std::string_view texto) : texto_(texto) {}
  template <typename T>
  bool Valor(T& valor) {
    if (!ok_ || texto_.size() < sizeof valor) return ok_ = false;
    std::memcpy(&valor, texto_.data(), sizeof valor);
    texto_.remove_prefix(sizeof valor);
    return true;
  }
  bool Tamanho(std::size_t& tamanho, std::size_t maximo) {
    std::uint64_t lido = 0;
    if (!Valor(lido) || lido > maximo) return ok_ = false;
    tamanho = static_cast<std::size_t>(lido);
    return true;
  }
  bool Texto(std::string& texto) {
    std::size_t tamanho = 0;
    if (!Tamanho(tamanho, texto_.size())) return false;
    texto.assign(texto_.substr(0, tamanho));
    texto_.remove_prefix(tamanho);
    return true;
  }
  template <typename T>
  bool Vetor(std::vector<T>& valores, std::size_t tamanho) {
    std::size_t lido = 0;
    if (!Tamanho(lido, texto_.size() / sizeof(T)) || lido != tamanho) return ok_ = false;
    valores.resize(tamanho);
    for (T& valor : valores) Valor(valor);
    return ok_;
  }
  template <typename K, typename V>
  bool Mapa(std::map<K, V>& mapa) {
    std::size_t tamanho = 0;
    if (!Tamanho(tamanho, texto_.size() / (sizeof(K) + sizeof(V)))) return false;
    mapa.clear();
    for (std::size_t i = 0; i < tamanho; ++i) {
      K chave{};
      V valor{};
      if (Valor(chave) && Valor(valor)) mapa[chave] = valor;
    }
    return ok_;
  }
  bool Fim() const { return ok_ && texto_.empty(); }

 private:
  std::string_view texto_;
  bool ok_ = true;
};

}  // namespace

std::string Reproducao::Retrato() const {
  Escrita escrita;
  *escrita += kMarca;
  escrita.Valor(static_cast<std::uint64_t>(gravacao_.size()));
  escrita.Valor(ritmo_);
  escrita.Valor(inicio_);
  escrita.Vetor(estados_);
  escrita.Vetor(quando_);
  escrita.Vetor(numeros_);
  escrita.Valor(static_cast<std::uint64_t>(filas_.size()));
  for (const auto& [chave, fila] : filas_) {
    escrita.Valor(chave.first);
    escrita.Valor(chave.second);
    escrita.Valor(fila.cabeca);
    escrita.Valor(fila.ultima);
    escrita.Valor(fila.threadDaUltima);
    escrita.Valor(fila.numeroDaUltima);
  }
  // A terminal's bytes are only ever taken from the front: how many are left.
  escrita.Valor(static_cast<std::uint64_t>(bytes_.size()));
  for (const auto& [terminal, fila] : bytes_) {
    escrita.Valor(terminal);
    escrita.Valor(static_cast<std::uint64_t>(fila.size()));
  }
  escrita.Mapa(lugares_);
  for (const auto* porThread : {&ciclos_, &bytesDaThread_}) {
    escrita.Valor(static_cast<std::uint64_t>(porThread->size()));
    for (const auto& [thread, linhas] : *porThread) {
      escrita.Valor(thread);
      escrita.Valor(static_cast<std::uint64_t>(linhas.second));
    }
  }
  escrita.Valor(static_cast<std::uint64_t>(varreduras_.size()));
  for (const auto& [dono, varredura] : varreduras_) {
    escrita.Valor(dono);
    escrita.Valor(static_cast<std::uint64_t>(varredura.varridas));
  }
  escrita.Vetor(passagens_);
  escrita.Valor(static_cast<std::uint64_t>(primeiraPassagem_));
  escrita.Valor(pendentes_);
  escrita.Valor(pendentesAntes_);
  escrita.Valor(saltadas_);
  escrita.Valor(alcance_);
  escrita.Valor(numero_);
  escrita.Mapa(vazias_);
  escrita.Valor(conferidas_);
  escrita.Valor(desviadas_);
  escrita.Valor(anotados_);
  escrita.Valor(static_cast<std::uint64_t>(feitas_.size()));
  for (const Feita& feita : feitas_) {
    escrita.Valor(feita.numero);
    escrita.Texto(feita.texto);
    escrita.Valor(feita.vezes);
  }
  escrita.Valor(static_cast<std::uint64_t>(desvios_.size()));
  for (const Desvio& desvio : desvios_) {
    escrita.Valor(desvio.numero);
    escrita.Valor(desvio.tipo);
    escrita.Valor(desvio.registro);
    escrita.Texto(desvio.feita);
  }
  return std::move(*escrita);
}

// Read into copies of what a replay changes first, so that a place that
// does not fit changes nothing.
bool Reproducao::Retoma(std::string_view retrato) {
  if (!retrato.starts_with(kMarca)) return false;
  retrato.remove_prefix(kMarca.size());
  Leitura leitura(retrato);
  const std::size_t linhas = gravacao_.size();
  std::uint64_t registros = 0;
  if (!leitura.Valor(registros) || registros != linhas) return false;
  Ritmo ritmo;
  std::uint32_t inicio = 0;
  decltype(estados_) estados;
  decltype(quando_) quando;
  decltype(numeros_) numeros;
  leitura.Valor(ritmo);
  leitura.Valor(inicio);
  leitura.Vetor(estados, linhas);
  leitura.Vetor(quando, linhas);
  leitura.Vetor(numeros, linhas);
  std::size_t quantas = 0;
  if (!leitura.Tamanho(quantas, filas_.size()) || quantas != filas_.size()) return false;
  std::vector<Fila> filas;
  for (const auto& [chave, fila] : filas_) {
    int funcao = 0;
    int dono = 0;
    Fila nova;
    if (!leitura.Valor(funcao) || !leitura.Valor(dono) || std::pair(funcao, dono) != chave ||
        !leitura.Valor(nova.cabeca) || !leitura.Valor(nova.ultima) || !leitura.Valor(nova.threadDaUltima) ||
        !leitura.Valor(nova.numeroDaUltima) || nova.cabeca > fila.registros.size() ||
        nova.ultima >= static_cast<long>(linhas))
      return false;
    filas.push_back(std::move(nova));
  }
  if (!leitura.Tamanho(quantas, bytes_.size()) || quantas != bytes_.size()) return false;
  std::vector<std::size_t> restantes;
  for (const auto& [terminal, fila] : bytes_) {
    int lido = 0;
    std::size_t quantos = 0;
    if (!leitura.Valor(lido) || lido != terminal || !leitura.Tamanho(quantos, fila.size())) return false;
    restantes.push_back(quantos);
  }
  std::map<int, long> lugares;
  leitura.Mapa(lugares);
  // The counts kept beside lines the recording fixes: how far each has gone.
  std::vector<std::size_t> ciclos, bytesDaThread, varridas;
  const auto contagens = [&](const auto& mapa, std::vector<std::size_t>& lidas, const auto& tamanhoDe) {
    std::size_t quantas = 0;
    if (!leitura.Tamanho(quantas, mapa.size()) || quantas != mapa.size()) return false;
    for (const auto& [chave, valor] : mapa) {
      std::remove_cvref_t<decltype(chave)> lida{};
      std::size_t contagem = 0;
      if (!leitura.Valor(lida) || lida != chave || !leitura.Tamanho(contagem, tamanhoDe(valor))) return false;
      lidas.push_back(contagem);
    }
    return true;
  };
  const auto doPar = [](const auto& par) { return par.first.size(); };
  if (!contagens(ciclos_, ciclos, doPar) || !contagens(bytesDaThread_, bytesDaThread, doPar) ||
      !contagens(varreduras_, varridas, [](const Varredura& v) { return v.linhas.size(); }))
    return false;
  std::vector<Passagem> passagens;
  std::uint64_t primeiraPassagem = 0;
  std::uint64_t pendentes = 0;
  std::uint64_t pendentesAntes = 0;
  std::uint64_t saltadas = 0;
  if (!leitura.Tamanho(quantas, retrato.size())) return false;
  passagens.resize(quantas);
  for (Passagem& passagem : passagens)
    if (!leitura.Valor(passagem)) return false;
  leitura.Valor(primeiraPassagem);
  leitura.Valor(pendentes);
  leitura.Valor(pendentesAntes);
  leitura.Valor(saltadas);
  long alcance = -1;
  std::uint64_t numero = 0;
  std::map<std::uint32_t, std::uint64_t> vazias;
  std::uint64_t conferidas = 0;
  std::uint64_t desviadas = 0;
  std::uint64_t anotados = 0;
  leitura.Valor(alcance);
  leitura.Valor(numero);
  leitura.Mapa(vazias);
  leitura.Valor(conferidas);
  leitura.Valor(desviadas);
  leitura.Valor(anotados);
  if (!leitura.Tamanho(quantas, retrato.size())) return false;
  std::vector<Feita> feitas(quantas);
  for (Feita& feita : feitas)
    if (!leitura.Valor(feita.numero) || !leitura.Texto(feita.texto) || !leitura.Valor(feita.vezes)) return false;
  if (!leitura.Tamanho(quantas, retrato.size())) return false;
  std::vector<Desvio> desvios(quantas);
  for (Desvio& desvio : desvios)
    if (!leitura.Valor(desvio.numero) || !leitura.Valor(desvio.tipo) || !leitura.Valor(desvio.registro) ||
        !leitura.Texto(desvio.feita))
      return false;
  const auto noArquivo = [&](long registro) { return registro < static_cast<long>(linhas); };
  if (!leitura.Fim() || !noArquivo(alcance)) return false;
  for (const auto& [dono, lugar] : lugares)
    if (lugar < 0 || !noArquivo(lugar)) return false;
  for (const Desvio& desvio : desvios)
    if (!noArquivo(desvio.registro)) return false;
  if (primeiraPassagem > passagens.size()) return false;
  for (const Passagem& passagem : passagens)
    if (passagem.registro >= linhas) return false;

  ritmo_ = ritmo;
  inicio_ = inicio;
  estados_ = std::move(estados);
  quando_ = std::move(quando);
  numeros_ = std::move(numeros);
  auto lida = filas.begin();
  for (auto& [chave, fila] : filas_) {
    fila.cabeca = lida->cabeca;
    fila.ultima = lida->ultima;
    fila.threadDaUltima = lida->threadDaUltima;
    fila.numeroDaUltima = lida->numeroDaUltima;
    ++lida;
  }
  auto quantos = restantes.begin();
  for (auto& [terminal, fila] : bytes_) fila.erase(fila.begin(), fila.end() - static_cast<std::ptrdiff_t>(*quantos++));
  lugares_ = std::move(lugares);
  auto ciclo = ciclos.begin();
  for (auto& [thread, par] : ciclos_) par.second = *ciclo++;
  auto lidos = bytesDaThread.begin();
  for (auto& [thread, par] : bytesDaThread_) par.second = *lidos++;
  auto varrida = varridas.begin();
  for (auto& [dono, varredura] : varreduras_) varredura.varridas = *varrida++;
  passagens_ = std::move(passagens);
  primeiraPassagem_ = static_cast<std::size_t>(primeiraPassagem);
  pendentes_ = pendentes;
  pendentesAntes_ = pendentesAntes;
  saltadas_ = saltadas;
  alcance_ = alcance;
  numero_ = numero;
  vazias_ = std::move(vazias);
  conferidas_ = conferidas;
  desviadas_ = desviadas;
  anotados_ = anotados;
  feitas_ = std::move(feitas);
  desvios_ = std::move(desvios);
  return true;
}

}  // namespace kova
