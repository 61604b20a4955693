// The waits of POST /v1/espera that did not hold at once, kept until their
// condition holds (200) or their limit passes (408), with no thread waiting
// and no lock held meanwhile.
//
// A wait is an entry here on the server's one thread (ServidorHttp.h),
// answered later through its Conclusao. The network tells of each change
// (Rede::Avisos) once its lock is let go: the first posts a look to the
// server's thread, later ones only set a flag until the look kIntervalo
// later; one alarm of the server's answers the waits whose limit passed.
// With no wait pending a library call pays one look at a counter (README.md
// tells how it waits).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CondicaoDeEspera.h"
#include "Rotas.h"

namespace kova::controle {

class Esperas {
 public:
  // Pending at once; one more is a 503. Below the server's connections at
  // once (each pending wait keeps its own), so that other requests still
  // find a connection free.
  static constexpr std::size_t kMaximo = 56;
  static constexpr int kLimiteMaximoMs = 600'000;  // the longest limit a wait takes
  // While changes go on, the pending conditions are looked at this often.
  static constexpr std::chrono::milliseconds kIntervalo{2};

  using Relogio = std::chrono::steady_clock;
  using Tarefa = std::function<void()>;
  // Runs the task on the server's thread; called from any thread.
  using Posta = std::function<void(Tarefa)>;
  // On the server's thread: runs the task there at that time, in place of
  // the one set before.
  using Desperta = std::function<void(Relogio::time_point, Tarefa)>;

  Esperas(Rede& rede, Posta posta, Desperta desperta);
  // The waits still pending are dropped unanswered: the server is stopping.
  ~Esperas();
  Esperas(const Esperas&) = delete;
  Esperas& operator=(const Esperas&) = delete;

  // A wait, on the server's thread: the answer now (200 it holds, 408 it
  // does not and the limit is 0, 503 kMaximo are pending), or none, and
  // then `conclui` gives it later.
  std::optional<Resultado> Espera(std::unique_ptr<CondicaoDeEspera> condicao, int limiteMs, Conclusao conclui);

  std::size_t Pendentes() const { return pendentes_.size(); }

 private:
  struct Pendente {
    std::unique_ptr<CondicaoDeEspera> condicao;
    Relogio::time_point inicio;
    Relogio::time_point limite;
    Conclusao conclui;
  };

  // Whether the condition holds now, looked at under a brief hold.
  bool Olha(CondicaoDeEspera& condicao) const;
  // Every pending condition looked at; those that hold answered.
  void Confere();
  // The look a change posted.
  void Olhada();
  // The next look, when changes came since the last; those whose limit
  // passed answered, after a last look.
  void NoAlarme();
  // The alarm set to the next look or the nearest limit; the inscription
  // dropped when none waits.
  void Arma();
  // From the thread that changed the network.
  void AoMudar();

  Rede& rede_;
  Posta posta_;
  Desperta desperta_;
  std::vector<Pendente> pendentes_;
  AvisoDeMudancas::Inscricao inscricao_;
  std::atomic<bool> mudou_{false};     // since the last look
  std::atomic<bool> acordada_{false};  // a look is posted or due: a change need only say so
  std::optional<Relogio::time_point> proximaOlhada_;
};

}  // namespace kova::controle
