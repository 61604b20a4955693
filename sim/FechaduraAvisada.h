// The network's lock as the network holds it: the lock it was handed
// (Fechadura.h), which also knows which thread holds it and how many times,
// so that a library call can let every hold of its thread go while it
// spends its cost and take them again after (Rede's library functions); and
// which, as the outermost hold of a thread ends after a change, tells the
// waiters (AvisoDeMudancas.h), the lock already let go.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "AvisoDeMudancas.h"
#include "Fechadura.h"

namespace kova {

class FechaduraAvisada final : public Fechadura {
 public:
  // alteracoes: the network's count of changes, read under the lock.
  FechaduraAvisada(std::unique_ptr<Fechadura> interna, const std::uint64_t& alteracoes, AvisoDeMudancas& aviso)
      : interna_(std::move(interna)), alteracoes_(alteracoes), aviso_(aviso) {}

  void lock() override {
    interna_->lock();
    Tomada();
  }
  bool try_lock() override {
    if (!interna_->try_lock()) return false;
    Tomada();
    return true;
  }
  void unlock() override {
    bool avisa = false;
    if (--niveis_ == 0) {
      dono_.store(0);
      if (aviso_.TemOuvintes() && alteracoes_ != avisadas_) {
        avisadas_ = alteracoes_;
        avisa = true;
      }
    }
    interna_->unlock();
    if (avisa) aviso_.Avisa();
  }

  // Every hold of the calling thread let go: how many there were (0 when
  // it held none, and then nothing changes).
  int SoltaTudo() {
    if (dono_.load() != interna_->ThreadAtual()) return 0;
    const int niveis = niveis_;
    for (int i = 0; i < niveis; ++i) unlock();
    return niveis;
  }
  // Those holds taken again.
  void Retoma(int niveis) {
    for (int i = 0; i < niveis; ++i) lock();
  }

 private:
  void Tomada() {
    if (niveis_++ == 0) dono_.store(interna_->ThreadAtual());
  }

  std::unique_ptr<Fechadura> interna_;
  const std::uint64_t& alteracoes_;
  AvisoDeMudancas& aviso_;
  std::atomic<std::uintptr_t> dono_{0};  // Fechadura::ThreadAtual of the holder; 0 none
  int niveis_ = 0;               // the holder's holds: touched only under the lock
  std::uint64_t avisadas_ = 0;   // the count of changes the waiters were last told of
};

}  // namespace kova
