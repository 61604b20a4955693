// Tells whoever waits for the network to change (a wait of the control API)
// that it changed, once the change's lock has been let go: a waiter never
// holds the network's lock while it waits, and looks again at what it waits
// for under a brief hold of its own.
//
// With no one inscribed, telling costs one look at an atomic counter, so the
// program's library calls pay nothing for a wait that is not there. Plain
// C++ with no Windows calls.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace kova {

class AvisoDeMudancas {
 public:
  // Called on the thread that let the lock go after a change: it must be
  // brief, take no lock of the network and wait for nothing (it posts work
  // to the waiter's own thread).
  using Ouvinte = std::function<void()>;

  // While it lives, its listener is told of every change; once it is gone
  // (or reset) the listener is never called again.
  class Inscricao {
   public:
    Inscricao() = default;
    Inscricao(AvisoDeMudancas& aviso, std::uint64_t numero) : aviso_(&aviso), numero_(numero) {}
    Inscricao(Inscricao&& outra) noexcept { *this = std::move(outra); }
    Inscricao& operator=(Inscricao&& outra) noexcept;
    ~Inscricao() { Cancela(); }
    void Cancela();
    explicit operator bool() const { return aviso_ != nullptr; }

   private:
    AvisoDeMudancas* aviso_ = nullptr;
    std::uint64_t numero_ = 0;
  };

  AvisoDeMudancas() = default;
  AvisoDeMudancas(const AvisoDeMudancas&) = delete;
  AvisoDeMudancas& operator=(const AvisoDeMudancas&) = delete;

  // The listener must not cancel an inscription from inside its call.
  Inscricao Inscreve(Ouvinte ouvinte);

  // Whether anyone listens now: the one cost of a change nobody waits for.
  bool TemOuvintes() const { return quantos_.load() > 0; }

  // Every listener, on this thread; nothing they throw leaves it (it runs
  // where a lock is being let go).
  void Avisa() noexcept;

  // No listener is told anything more, without taking the lock: at the
  // library's unloading, once the thread of the listeners may have been
  // ended (holding it, maybe) without cancelling its inscription.
  void Silencia() noexcept { quantos_.store(-1'000'000); }

 private:
  void Remove(std::uint64_t numero);

  std::mutex guarda_;  // the listeners; held while they are called
  std::map<std::uint64_t, Ouvinte> ouvintes_;
  std::uint64_t proximo_ = 1;
  std::atomic<int> quantos_{0};
};

}  // namespace kova
