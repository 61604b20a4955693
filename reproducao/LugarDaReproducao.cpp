// Where the program stands on each terminal in recorded time, the bytes'
// anchors and the reads that answer them, and the lines it passed.
#include "Reproducao.h"

#include <algorithm>
#include <iterator>

#include "FormatoPainel.h"
#include "LinhasGravadas.h"
#include "Series.h"

namespace kova {

using gravadas::Dono;

Reproducao::Linhas::const_iterator Reproducao::Desde(const Linhas& linhas, const Chave& chave) const {
  return std::lower_bound(linhas.begin(), linhas.end(), chave,
                          [this](std::size_t i, const Chave& c) { return ChaveDe(i) < c; });
}

Reproducao::Linhas::const_iterator Reproducao::Depois(const Linhas& linhas, const Chave& chave) const {
  return std::upper_bound(linhas.begin(), linhas.end(), chave,
                          [this](const Chave& c, std::size_t i) { return c < ChaveDe(i); });
}

long Reproducao::MaisTarde(long uma, long outra) const {
  if (uma < 0) return outra;
  return outra >= 0 && ChaveDe(static_cast<std::size_t>(uma)) < ChaveDe(static_cast<std::size_t>(outra)) ? outra : uma;
}

long Reproducao::AncoraAntes(int terminal, std::size_t registro) const {
  long ancora = -1;
  for (const int dono : {terminal, -1}) {
    const auto lista = ancoras_.find(dono);
    if (lista == ancoras_.end()) continue;
    const auto desde = Desde(lista->second, ChaveDe(registro));
    if (desde != lista->second.begin()) ancora = MaisTarde(ancora, static_cast<long>(*std::prev(desde)));
  }
  return ancora;
}

long Reproducao::Lugar(int terminal) const {
  long lugar = -1;
  for (const int dono : {terminal, -1})
    if (const auto feito = lugares_.find(dono); feito != lugares_.end()) lugar = MaisTarde(lugar, feito->second);
  return lugar;
}

bool Reproducao::LidaAntes(int terminal, std::size_t ancora) const {
  const auto& registros = gravacao_;
  const auto leituras = leituras_.find(terminal);
  if (leituras == leituras_.end()) return false;
  const auto& lista = leituras->second;
  const long lugar = Lugar(terminal);
  auto primeira = lista.begin();
  if (lugar >= 0) {
    auto desde = static_cast<std::size_t>(lugar);
    if (const gravadas::Gravada lugarDela = registros[desde]; lugarDela.repeticoes > 1) {
      // A program still repeating the idle cycle it reached reads in it: the
      // cycle's reads, from the first of its lines on, count as after the
      // place. A run's lines stand together in the file, each begun before
      // the one above it was made for the last time.
      const std::uint32_t thread = lugarDela.thread;
      for (std::size_t passos = 1; passos < formato::Series::kChamadasPorCiclo && desde > 0; ++passos) {
        const gravadas::Gravada acima = registros[desde - 1];
        if (acima.repeticoes <= 1 || acima.thread != thread ||
            registros.Milissegundos(desde) > acima.milissegundos + acima.duracao)
          break;
        --desde;
      }
      primeira = Desde(lista, ChaveDe(desde));
    } else {
      primeira = Depois(lista, ChaveDe(desde));
    }
  }
  return primeira != lista.end() && ChaveDe(*primeira) < ChaveDe(ancora);
}

std::optional<int> Reproducao::LerBuffer(int terminal, std::uint32_t thread, std::uint32_t agora) {
  relatorio_.Chega();
  if (!leituras_.contains(terminal)) {
    std::string feita = "LerBuffer(" + std::to_string(terminal) + ")";
    relatorio_.Desvia(Tipo::kSemGravacao, alcance_, feita);
    relatorio_.Lembra(std::move(feita));
    return std::nullopt;
  }
  relatorio_.Confere();
  int byte = 0;
  if (const TempoDaReproducao::Byte* fila = tempo_.Proximo(terminal)) {
    const TempoDaReproducao::Byte proximo = *fila;
    const auto ancora = static_cast<std::size_t>(proximo.ancora);
    // The recording reads this terminal only after the anchor: a read here
    // stands where the program skipped it.
    if (proximo.ancora >= 0 && estados_[ancora] == Estado::kPendente && !LidaAntes(terminal, ancora))
      SaltaAte(terminal, ancora, agora);
    const auto lido = [this](std::size_t registro) { return estados_[registro] != Estado::kPendente; };
    if ((proximo.ancora < 0 || lido(ancora)) &&
        tempo_.Devido(gravacao_, proximo, proximo.ancora >= 0 ? quando_[ancora] : 0, agora, lido)) {
      byte = gravacao_[proximo.registro].resultado;
      Usa(proximo.registro, Estado::kFeita, agora);
      tempo_.Tira(terminal);
    }
  }
  if (byte == 0) vazias_[thread] = relatorio_.Numero();
  Chamada chamada;
  chamada.funcao = KovaSim_LerBuffer;
  chamada.numeroArgumentos = 1;
  chamada.argumentos[0] = terminal;
  chamada.resultado = byte;
  relatorio_.Lembra(TextoDaChamada(chamada));
  return byte;
}

void Reproducao::Alcanca(std::size_t registro) {
  alcance_ = MaisTarde(alcance_, static_cast<long>(registro));
  const gravadas::Gravada alcancada = gravacao_[registro];
  if (const auto ciclos = ciclos_.find(alcancada.thread); ciclos != ciclos_.end() && alcancada.repeticoes <= 1) {
    auto& [linhas, encerradas] = ciclos->second;
    for (; encerradas < linhas.size() && ChaveDe(linhas[encerradas]) < ChaveDe(registro); ++encerradas)
      if (estados_[linhas[encerradas]] == Estado::kCiclo) estados_[linhas[encerradas]] = Estado::kFeita;
  }
  const int dono = Dono(alcancada);
  long& lugar = lugares_.try_emplace(dono, -1).first->second;
  lugar = MaisTarde(lugar, static_cast<long>(registro));
  if (dono >= 0) {
    Varre(dono);
  } else {
    for (const auto& [cada, varredura] : varreduras_) Varre(cada);
  }
  Varre(-1);
}

void Reproducao::Varre(int dono) {
  const auto encontrada = varreduras_.find(dono);
  const long ate = dono >= 0 ? Lugar(dono) : alcance_;
  if (encontrada == varreduras_.end() || ate < 0) return;
  Varredura& varredura = encontrada->second;
  const Chave chave = ChaveDe(static_cast<std::size_t>(ate));
  for (; varredura.varridas < varredura.linhas.size() && ChaveDe(varredura.linhas[varredura.varridas]) < chave;
       ++varredura.varridas) {
    const std::size_t passada = varredura.linhas[varredura.varridas];
    if (estados_[passada] != Estado::kPendente) continue;
    ++pendentesAntes_;
    passagens_.push_back({relatorio_.Numero(), passada});
  }
}

bool Reproducao::Passada(std::size_t registro) const {
  const Varredura& varredura = varreduras_.at(Dono(gravacao_[registro]));
  return varredura.varridas > 0 && !(ChaveDe(varredura.linhas[varredura.varridas - 1]) < ChaveDe(registro));
}

void Reproducao::Muda(std::size_t registro, Estado estado) {
  Estado& antes = estados_[registro];
  if (antes == Estado::kPendente && estado != Estado::kPendente) {
    --pendentes_;
    if (Passada(registro)) --pendentesAntes_;
  }
  if (antes == Estado::kSaltada) --saltadas_;
  if (estado == Estado::kSaltada) ++saltadas_;
  antes = estado;
  while (primeiraPassagem_ < passagens_.size() &&
         estados_[passagens_[primeiraPassagem_].registro] != Estado::kPendente)
    ++primeiraPassagem_;
}

bool Reproducao::Salta(std::size_t registro) {
  if (estados_[registro] != Estado::kPendente) return false;
  Muda(registro, Estado::kSaltada);
  relatorio_.NuncaFeita(static_cast<long>(registro));
  return true;
}

void Reproducao::SaltaAte(int terminal, std::size_t ancora, std::uint32_t agora) {
  const auto salta = [&](std::size_t registro) {
    if (Salta(registro)) quando_[registro] = agora;
  };
  const long lugar = Lugar(terminal);
  for (const int dono : {terminal, -1}) {
    const auto lista = ancoras_.find(dono);
    if (lista == ancoras_.end()) continue;
    auto i = lugar >= 0 ? Depois(lista->second, ChaveDe(static_cast<std::size_t>(lugar))) : lista->second.begin();
    for (; i != lista->second.end() && ChaveDe(*i) < ChaveDe(ancora); ++i) salta(*i);
  }
  salta(ancora);
  Alcanca(ancora);
}

}  // namespace kova
