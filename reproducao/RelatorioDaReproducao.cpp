// The replay's report: where the program strayed, in its order, and the
// counts; and where the replay stands while it runs.
#include "Reproducao.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "FormatoPainel.h"
#include "LinhasGravadas.h"

namespace kova {
namespace {

using gravadas::EhByte;
using gravadas::Linha;

// Recorded calls shown on each side of a divergence, and the program's calls
// shown before it.
constexpr long kEmVolta = 2;
constexpr std::size_t kAntes = 5;
// The divergences the report lists one a line after the first; the rest are
// counted.
constexpr std::size_t kOutrosListados = 100;

Chamada ChamadaDoRegistro(const gravadas::Gravada& registro) {
  Chamada chamada;
  chamada.funcao = static_cast<KovaSimFuncao>(registro.funcao);
  chamada.numeroArgumentos = static_cast<int>(std::min(registro.argumentos.size(), chamada.argumentos.size()));
  std::copy_n(registro.argumentos.begin(), chamada.numeroArgumentos, chamada.argumentos.begin());
  chamada.temTexto = registro.temTexto;
  chamada.texto = registro.texto;
  chamada.tamanhoTexto = static_cast<int>(registro.texto.size());
  chamada.resultado = registro.resultado;
  return chamada;
}

std::string Numero(double valor) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.1f", valor);
  return texto;
}

}  // namespace

std::vector<Reproducao::Desvio> Reproducao::Desvios() const {
  std::vector<Desvio> desvios = desvios_;
  // A recorded call never made stands where the program made the first
  // recorded call after it (or after the program's last call).
  std::uint64_t seguinte = numero_ + 1;
  std::vector<Desvio> nuncaFeitas;
  for (std::size_t i = estados_.size(); i-- > 0;) {
    if (numeros_[i] != 0) seguinte = numeros_[i];
    if (estados_[i] == Estado::kPendente) nuncaFeitas.push_back({seguinte, Tipo::kNuncaFeita, static_cast<long>(i), {}});
  }
  desvios.insert(desvios.end(), nuncaFeitas.rbegin(), nuncaFeitas.rend());
  std::stable_sort(desvios.begin(), desvios.end(), [](const Desvio& a, const Desvio& b) {
    if (a.numero != b.numero) return a.numero < b.numero;
    // Calls never made come before the call that stands in their place.
    return a.tipo == Tipo::kNuncaFeita && b.tipo != Tipo::kNuncaFeita;
  });
  return desvios;
}

SituacaoDaReproducao Reproducao::Situacao() const {
  SituacaoDaReproducao situacao;
  situacao.linha = alcance_ >= 0 ? Linha(static_cast<std::size_t>(alcance_)) : 0;
  situacao.linhas = gravacao_.size() + 1;
  situacao.conferidas = conferidas_;
  situacao.desviadas = desviadas_;
  situacao.naoUsadas = saltadas_ + pendentesAntes_;
  // The first divergence noted, or the first line the place passed that is
  // still pending, whichever the program's calls came to first (a call never
  // made before the call that stands in its place).
  const Desvio* primeiro = desvios_.empty() ? nullptr : &desvios_.front();
  std::optional<Desvio> passada;
  if (primeiraPassagem_ < passagens_.size()) {
    const Passagem& passagem = passagens_[primeiraPassagem_];
    passada = Desvio{passagem.numero, Tipo::kNuncaFeita, static_cast<long>(passagem.registro), {}};
    if (primeiro == nullptr || passada->numero <= primeiro->numero) primeiro = &*passada;
  }
  if (primeiro != nullptr) situacao.primeiroDesvio = ResumoDoDesvio(*primeiro);
  return situacao;
}

bool Reproducao::SemDesvios() const { return desviadas_ == 0 && NaoUsadas() == 0; }

std::string Reproducao::TextoDoRegistro(std::size_t registro) const {
  const gravadas::Gravada gravado = gravacao_[registro];
  std::string texto = TextoDaChamada(ChamadaDoRegistro(gravado));
  if (gravado.repeticoes > 1)
    texto += " \xD7 " + std::to_string(gravado.repeticoes) + " em " + Numero(gravado.duracao) + " ms";
  return texto;
}

std::string Reproducao::ResumoDoDesvio(const Desvio& desvio) const {
  std::string texto = "chamada n\xBA " + std::to_string(desvio.numero) + ": ";
  switch (desvio.tipo) {
    case Tipo::kOutrosArgumentos:
      return texto + "veio " + desvio.feita + " onde a linha " + std::to_string(Linha(desvio.registro)) +
             " tem " + TextoDoRegistro(desvio.registro);
    case Tipo::kSemGravacao:
      return texto + "veio " + desvio.feita + ", que a grava\xE7\xE3o n\xE3o tem";
    case Tipo::kAMais:
      return texto + "veio " + desvio.feita + " a mais, outra vez como a linha " +
             std::to_string(Linha(desvio.registro)) + ", gravada uma vez";
    case Tipo::kNuncaFeita:
      break;
  }
  const bool byte = EhByte(gravacao_[desvio.registro]);
  return texto + (byte ? "o programa n\xE3o leu " : "o programa n\xE3o fez ") + TextoDoRegistro(desvio.registro) +
         " (linha " + std::to_string(Linha(desvio.registro)) + ")";
}

void Reproducao::DescreveDesvio(const Desvio& desvio, std::string& texto) const {
  static constexpr std::string_view kTitulos[] = {
      "a chamada veio com outros argumentos",
      "chamada que a grava\xE7\xE3o n\xE3o tem",
      "chamada gravada que o programa n\xE3o fez",
      "chamada a mais: o programa repetiu uma chamada gravada uma vez",
  };
  texto += "Primeiro desvio, na chamada n\xBA " + std::to_string(desvio.numero) + " do programa: ";
  texto += kTitulos[static_cast<int>(desvio.tipo)];
  texto += "\r\n";
  const bool temGravada = desvio.tipo != Tipo::kSemGravacao && desvio.registro >= 0;
  texto += "  Gravada: ";
  texto += temGravada ? TextoDoRegistro(desvio.registro) + " (linha " + std::to_string(Linha(desvio.registro)) + ")"
                      : std::string("nada");
  texto += "\r\n  Veio:    " + (desvio.feita.empty() ? std::string("nada") : desvio.feita) + "\r\n";

  const long total = static_cast<long>(gravacao_.size());
  if (total > 0) {
    // Around the recorded call concerned, or just past the place reached.
    const long centro = temGravada ? desvio.registro : std::min(desvio.registro + 1, total - 1);
    texto += "  Na grava\xE7\xE3o, em volta:\r\n";
    for (long i = std::max(centro - kEmVolta, 0L); i <= std::min(centro + kEmVolta, total - 1); ++i) {
      texto += (temGravada && i == desvio.registro) ? "    > " : "      ";
      texto += "linha " + std::to_string(Linha(i)) + "  " + TextoDoRegistro(i) + "\r\n";
    }
  }

  const auto depois = std::lower_bound(feitas_.begin(), feitas_.end(), desvio.numero,
                                       [](const Feita& feita, std::uint64_t numero) { return feita.numero < numero; });
  const auto antes = depois - std::min<std::ptrdiff_t>(depois - feitas_.begin(), kAntes);
  if (antes != depois) {
    texto += "  O programa, logo antes:\r\n";
    for (auto feita = antes; feita != depois; ++feita) {
      const std::uint64_t ultima = std::min(feita->numero + feita->vezes - 1, desvio.numero - 1);
      const bool repetida = ultima > feita->numero;
      texto += "      n\xBA ";
      texto += std::to_string(feita->numero);
      if (repetida) texto.append("\x96").append(std::to_string(ultima));
      texto.append("  ").append(feita->texto);
      if (repetida) texto.append(" \xD7 ").append(std::to_string(ultima - feita->numero + 1));
      texto += "\r\n";
    }
  }
}

std::string Reproducao::Relatorio(std::string_view nomeDaGravacao) const {
  const auto desvios = Desvios();
  const bool semDesvios = SemDesvios();
  std::string texto(semDesvios ? kSemDesvios : kComDesvios);
  texto += ": ";
  texto += nomeDaGravacao;
  texto += "\r\n";
  if (!desvios.empty()) {
    texto += "\r\n";
    DescreveDesvio(desvios.front(), texto);
    if (desvios.size() > 1) {
      texto += "\r\nOutros desvios:\r\n";
      const std::size_t listados = std::min(desvios.size(), kOutrosListados + 1);
      for (std::size_t i = 1; i < listados; ++i) texto += "  " + ResumoDoDesvio(desvios[i]) + "\r\n";
      // Those noted past kDesviosDescritos were counted only.
      const std::uint64_t todos = anotados_ + (desvios.size() - desvios_.size());
      if (todos > listados) {
        const std::uint64_t mais = todos - listados;
        texto += "  e mais " + std::to_string(mais) + (mais == 1 ? " desvio" : " desvios") + "\r\n";
      }
    }
    texto += "\r\n";
  }
  texto += "Conferidas: " + std::to_string(conferidas_) + " \xB7 desviadas: " + std::to_string(desviadas_) +
           " \xB7 n\xE3o usadas: " + std::to_string(NaoUsadas()) + "\r\n";
  return texto;
}

}  // namespace kova
