// The pending waits of the control API (see Esperas.h).
#include "Esperas.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kova::controle {
namespace {

long long Milissegundos(Esperas::Relogio::duration duracao) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duracao).count();
}

Resultado Cumprida(Esperas::Relogio::time_point inicio) {
  return {200, {{"cumprida", true}, {"milissegundos", Milissegundos(Esperas::Relogio::now() - inicio)}}};
}

Resultado NoPrazo(int limiteMs) {
  return {408,
          {{"erro", "A condi\u00e7\u00e3o n\u00e3o se cumpriu em " + std::to_string(limiteMs) + " ms."},
           {"cumprida", false},
           {"milissegundos", limiteMs}}};
}

}  // namespace

Esperas::Esperas(Rede& rede, Posta posta, Desperta desperta)
    : rede_(rede), posta_(std::move(posta)), desperta_(std::move(desperta)) {}

Esperas::~Esperas() { inscricao_.Cancela(); }

bool Esperas::Olha(CondicaoDeEspera& condicao) const {
  {
    const auto trava = rede_.Trava();
    condicao.Observa(rede_);
  }
  return condicao.Cumprida();
}

std::optional<Resultado> Esperas::Espera(std::unique_ptr<CondicaoDeEspera> condicao, int limiteMs, Conclusao conclui) {
  const auto inicio = Relogio::now();
  if (Olha(*condicao)) return Cumprida(inicio);
  if (limiteMs <= 0) return NoPrazo(0);
  if (pendentes_.size() >= kMaximo)
    return Resultado{503, {{"erro", "Esperas demais em curso: " + std::to_string(kMaximo) + " no m\u00e1ximo."}}};
  if (!inscricao_) inscricao_ = rede_.Avisos().Inscreve([this] { AoMudar(); });
  // A change between the first look and the inscription was told to no one.
  if (Olha(*condicao)) {
    Arma();
    return Cumprida(inicio);
  }
  pendentes_.push_back({std::move(condicao), inicio, inicio + std::chrono::milliseconds(limiteMs), std::move(conclui)});
  Arma();
  return std::nullopt;
}

void Esperas::AoMudar() {
  mudou_.store(true);
  if (acordada_.exchange(true)) return;
  try {
    posta_([this] { Olhada(); });
  } catch (...) {
    acordada_ = false;
    throw;
  }
}

void Esperas::Confere() {
  for (const Pendente& pendente : pendentes_) {
    const auto trava = rede_.Trava();
    pendente.condicao->Observa(rede_);
  }
  std::vector<Pendente> cumpridas;
  std::erase_if(pendentes_, [&](Pendente& pendente) {
    if (!pendente.condicao->Cumprida()) return false;
    cumpridas.push_back(std::move(pendente));
    return true;
  });
  for (const Pendente& pendente : cumpridas) pendente.conclui(RespostaDe(200, Cumprida(pendente.inicio).corpo));
}

void Esperas::Olhada() {
  mudou_.store(false);  // a change from now on is looked at next time
  Confere();
  proximaOlhada_ = Relogio::now() + kIntervalo;
  Arma();
}

void Esperas::NoAlarme() {
  if (proximaOlhada_ && *proximaOlhada_ <= Relogio::now()) {
    proximaOlhada_.reset();
    if (mudou_.exchange(false)) {
      Confere();
      proximaOlhada_ = Relogio::now() + kIntervalo;
    } else {
      acordada_.store(false);
      if (mudou_.load()) AoMudar();  // a change that came just now posts its look
    }
  }
  const auto agora = Relogio::now();
  if (std::any_of(pendentes_.begin(), pendentes_.end(), [&](const Pendente& pendente) { return pendente.limite <= agora; }))
    Confere();  // a last look
  std::vector<Pendente> vencidas;
  std::erase_if(pendentes_, [&](Pendente& pendente) {
    if (pendente.limite > agora) return false;
    vencidas.push_back(std::move(pendente));
    return true;
  });
  for (const Pendente& pendente : vencidas) {
    const auto limiteMs = static_cast<int>(Milissegundos(pendente.limite - pendente.inicio));
    pendente.conclui(RespostaDe(408, NoPrazo(limiteMs).corpo));
  }
  Arma();
}

void Esperas::Arma() {
  if (pendentes_.empty()) {
    inscricao_.Cancela();
    proximaOlhada_.reset();
    acordada_.store(false);
    return;
  }
  auto quando = std::min_element(pendentes_.begin(), pendentes_.end(), [](const Pendente& a, const Pendente& b) {
                  return a.limite < b.limite;
                })->limite;
  if (proximaOlhada_) quando = std::min(quando, *proximaOlhada_);
  desperta_(quando, [this] { NoAlarme(); });
}

}  // namespace kova::controle
