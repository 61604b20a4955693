// Telling the network's waiters of a change (see AvisoDeMudancas.h).
#include "AvisoDeMudancas.h"

#include <utility>

namespace kova {

AvisoDeMudancas::Inscricao& AvisoDeMudancas::Inscricao::operator=(Inscricao&& outra) noexcept {
  if (this != &outra) {
    Cancela();
    aviso_ = std::exchange(outra.aviso_, nullptr);
    numero_ = outra.numero_;
  }
  return *this;
}

void AvisoDeMudancas::Inscricao::Cancela() {
  if (aviso_ != nullptr) std::exchange(aviso_, nullptr)->Remove(numero_);
}

AvisoDeMudancas::Inscricao AvisoDeMudancas::Inscreve(Ouvinte ouvinte) {
  const std::lock_guard trava(guarda_);
  const std::uint64_t numero = proximo_++;
  ouvintes_.emplace(numero, std::move(ouvinte));
  ++quantos_;
  return Inscricao(*this, numero);
}

void AvisoDeMudancas::Remove(std::uint64_t numero) {
  const std::lock_guard trava(guarda_);
  if (ouvintes_.erase(numero) > 0) --quantos_;
}

void AvisoDeMudancas::Avisa() noexcept {
  try {
    const std::lock_guard trava(guarda_);
    for (auto& [numero, ouvinte] : ouvintes_) {
      try {
        ouvinte();
      } catch (...) {
        // the other listeners are told all the same
      }
    }
  } catch (...) {
    // a lock that could not be taken: the waiters see the change at their limit
  }
}

}  // namespace kova
