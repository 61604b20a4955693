// The replay's report: where the program strayed, in its order, and the
// counts (RelatorioDaReproducao.h).
#include "RelatorioDaReproducao.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "FormatoPainel.h"
#include "Reproducao.h"

namespace kova {
namespace {

using gravadas::EhByte;
using gravadas::Linha;

// Recorded calls shown on each side of a divergence, and the program's calls
// shown before it.
constexpr long kEmVolta = 2;
// Counted in entries of feitas_, so a run of identical calls takes one of the five places however
// long it is.
constexpr std::size_t kAntes = 5;
// The divergences the report lists one a line after the first; the rest are
// counted.
constexpr std::size_t kOutrosListados = 100;
// The program's calls kept for the report; a longer run keeps counting.
constexpr std::size_t kLembradas = 100'000;
// Divergences kept with their text, which bounds the memory a badly straying run takes; past them
// only anotados_ grows.
constexpr std::size_t kDesviosDescritos = 1'000;

// Puts a recorded call in the shape of a live one, so that TextoDaChamada words both alike and the
// report's two sides can be compared by eye.
Chamada ChamadaDoRegistro(const gravadas::Gravada& registro) {
  Chamada chamada;
  chamada.funcao = static_cast<KovaSimFuncao>(registro.funcao);
  // The recorded list has its own length, so the count is held to what the call's array can take
  // before the copy below relies on it.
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

std::string TextoDoRegistro(const gravadas::Linhas& gravacao, std::size_t registro) {
  const gravadas::Gravada gravado = gravacao[registro];
  std::string texto = TextoDaChamada(ChamadaDoRegistro(gravado));
  // A line standing for several identical calls also tells how many there were and how long they
  // took together.
  if (gravado.repeticoes > 1)
    texto += " \xD7 " + std::to_string(gravado.repeticoes) + " em " + Numero(gravado.duracao) + " ms";
  return texto;
}

// ... and its line in the file.
std::string ComLinha(const gravadas::Linhas& gravacao, std::size_t registro) {
  return TextoDoRegistro(gravacao, registro) + " (linha " + std::to_string(Linha(registro)) + ")";
}

}  // namespace

// Counts a call of the program that strayed. NuncaFeita goes straight to Anota instead, because a
// recorded call never made is no call of the program and must not raise desviadas_.
void RelatorioDaReproducao::Desvia(Tipo tipo, long registro, std::string feita) {
  ++desviadas_;
  Anota(tipo, registro, std::move(feita));
}

// Stamps the divergence with the call in progress, so Chega must have run for that call first. The
// count rises even when the list is full, which lets Texto tell how many were left out.
void RelatorioDaReproducao::Anota(Tipo tipo, long registro, std::string feita) {
  ++anotados_;
  if (desvios_.size() < kDesviosDescritos) desvios_.push_back({numero_, tipo, registro, std::move(feita)});
}

// A repeat only lengthens the last run, so a long idle loop costs one entry. A run covers the
// calls from numero to numero + vezes - 1.
void RelatorioDaReproducao::Lembra(std::string texto) {
  if (!feitas_.empty() && feitas_.back().texto == texto) {
    ++feitas_.back().vezes;
    return;
  }
  if (feitas_.size() < kLembradas) feitas_.push_back({numero_, std::move(texto), 1});
}

// registro is used as an index for each type except kSemGravacao, where it is only the place
// reached and may be -1.
std::string RelatorioDaReproducao::Resumo(const gravadas::Linhas& gravacao, const Desvio& desvio) {
  std::string texto = "chamada n\xBA " + std::to_string(desvio.numero) + ": ";
  switch (desvio.tipo) {
    case Tipo::kOutrosArgumentos:
      return texto + "veio " + desvio.feita + " onde a linha " + std::to_string(Linha(desvio.registro)) +
             " tem " + TextoDoRegistro(gravacao, desvio.registro);
    case Tipo::kSemGravacao:
      return texto + "veio " + desvio.feita + ", que a grava\xE7\xE3o n\xE3o tem";
    case Tipo::kAMais:
      return texto + "veio " + desvio.feita + " a mais, outra vez como a linha " +
             std::to_string(Linha(desvio.registro)) + ", gravada uma vez";
    case Tipo::kNuncaFeita:
      break;
  }
  const bool byte = EhByte(gravacao[desvio.registro]);
  return texto + (byte ? "o programa n\xE3o leu " : "o programa n\xE3o fez ") + ComLinha(gravacao, desvio.registro);
}

void RelatorioDaReproducao::Descreve(const gravadas::Linhas& gravacao, const Desvio& desvio,
                                     std::string& texto) const {
  // Indexed by the value of Tipo, so the titles must keep the order of its enumerators.
  static constexpr std::string_view kTitulos[] = {
      "a chamada veio com outros argumentos",
      "chamada que a grava\xE7\xE3o n\xE3o tem",
      "chamada gravada que o programa n\xE3o fez",
      "chamada a mais: o programa repetiu uma chamada gravada uma vez",
  };
  texto += "Primeiro desvio, na chamada n\xBA " + std::to_string(desvio.numero) + " do programa: ";
  texto.append(kTitulos[static_cast<int>(desvio.tipo)]).append("\r\n");
  // For kSemGravacao registro is not a counterpart of the call, so no line is shown as recorded or
  // marked below.
  const bool temGravada = desvio.tipo != Tipo::kSemGravacao && desvio.registro >= 0;
  texto += "  Gravada: ";
  texto += temGravada ? ComLinha(gravacao, desvio.registro) : std::string("nada");
  texto += "\r\n  Veio:    " + (desvio.feita.empty() ? std::string("nada") : desvio.feita) + "\r\n";

  const long total = static_cast<long>(gravacao.size());
  if (total > 0) {
    // Around the recorded call concerned, or just past the place reached.
    const long centro = temGravada ? desvio.registro : std::min(desvio.registro + 1, total - 1);
    texto += "  Na grava\xE7\xE3o, em volta:\r\n";
    // Signed bounds let the window be cut at both ends: with 10 records, centre 0 shows 0 to 2 and
    // centre 9 shows 7 to 9.
    for (long i = std::max(centro - kEmVolta, 0L); i <= std::min(centro + kEmVolta, total - 1); ++i) {
      texto += (temGravada && i == desvio.registro) ? "    > " : "      ";
      texto += "linha " + std::to_string(Linha(i)) + "  " + TextoDoRegistro(gravacao, i) + "\r\n";
    }
  }

  // feitas_ ascends by numero, so a binary search finds the first run that starts at the straying
  // call or after it; what lies before it started earlier.
  const auto depois = std::lower_bound(feitas_.begin(), feitas_.end(), desvio.numero,
                                       [](const Feita& feita, std::uint64_t numero) { return feita.numero < numero; });
  const auto antes = depois - std::min<std::ptrdiff_t>(depois - feitas_.begin(), kAntes);
  if (antes != depois) {
    texto += "  O programa, logo antes:\r\n";
    for (auto feita = antes; feita != depois; ++feita) {
      // A run may go on past the divergence and is cut just before it: a run from 10 with vezes 5
      // reaches 14, but for a divergence at call 12 it shows as 10 to 11, 2 times.
      const std::uint64_t ultima = std::min(feita->numero + feita->vezes - 1, desvio.numero - 1);
      const bool repetida = ultima > feita->numero;
      texto += "      n\xBA " + std::to_string(feita->numero) + (repetida ? "\x96" + std::to_string(ultima) : "");
      texto += "  " + feita->texto + (repetida ? " \xD7 " + std::to_string(ultima - feita->numero + 1) : "") + "\r\n";
    }
  }
}

// Merges the divergences noted during the replay with the recorded calls still pending at its end,
// which the caller works out, and leaves the object unchanged so that it can be asked while the
// replay goes on.
std::string RelatorioDaReproducao::Texto(const gravadas::Linhas& gravacao, std::string_view nomeDaGravacao,
                                         std::uint64_t naoUsadas, const std::vector<Desvio>& nuncaFeitas) const {
  std::vector<Desvio> desvios = desvios_;
  desvios.insert(desvios.end(), nuncaFeitas.begin(), nuncaFeitas.end());
  // Being stable, the sort leaves never-made calls that share a number in the recording's order.
  std::stable_sort(desvios.begin(), desvios.end(), [](const Desvio& a, const Desvio& b) {
    if (a.numero != b.numero) return a.numero < b.numero;
    // Calls never made come before the call that stands in their place.
    return a.tipo == Tipo::kNuncaFeita && b.tipo != Tipo::kNuncaFeita;
  });
  // The same condition as Reproducao::SemDesvios, given that the caller passes its NaoUsadas.
  std::string texto(desviadas_ == 0 && naoUsadas == 0 ? Reproducao::kSemDesvios : Reproducao::kComDesvios);
  texto.append(": ").append(nomeDaGravacao).append("\r\n");
  if (!desvios.empty()) {
    texto += "\r\n";
    Descreve(gravacao, desvios.front(), texto);
    if (desvios.size() > 1) {
      texto += "\r\nOutros desvios:\r\n";
      // One more than the limit, since entry 0 was told in full above: of 150 divergences, 1 to
      // 100 are listed here.
      const std::size_t listados = std::min(desvios.size(), kOutrosListados + 1);
      for (std::size_t i = 1; i < listados; ++i) texto += "  " + Resumo(gravacao, desvios[i]) + "\r\n";
      // Those noted past kDesviosDescritos were counted only.
      const std::uint64_t todos = anotados_ + (desvios.size() - desvios_.size());
      if (todos > listados) {
        const std::uint64_t mais = todos - listados;
        texto += "  e mais " + std::to_string(mais) + (mais == 1 ? " desvio" : " desvios") + "\r\n";
      }
    }
    texto += "\r\n";
  }
  // The first two figures count calls of the program, the third recorded calls and bytes, so the
  // three do not add up to one total.
  texto += "Conferidas: " + std::to_string(conferidas_) + " \xB7 desviadas: " + std::to_string(desviadas_) +
           " \xB7 n\xE3o usadas: " + std::to_string(naoUsadas) + "\r\n";
  return texto;
}

}  // namespace kova
