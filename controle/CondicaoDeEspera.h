// What POST /v1/espera waits for (README.md lists the kinds and their
// fields): a display line's text, a serial port's bytes, a count of calls,
// the reader armed, a script's state or verdict.
//
// A condition is looked at in two steps, so that the network's lock is held
// only for a copy: Observa, under the lock, takes what it needs of the
// network (a line, a count, a flag); Cumprida, after the lock is let go,
// judges it (a pattern is matched there).
#pragma once

#include <memory>

#include "Rotas.h"

namespace kova::controle {

class CondicaoDeEspera {
 public:
  virtual ~CondicaoDeEspera() = default;
  // Under the network's lock: brief, a copy of what is needed.
  virtual void Observa(const Rede& rede) = 0;
  // Whether what was observed last satisfies the condition.
  virtual bool Cumprida() const = 0;
};

// The condition the JSON object describes; ErroApi 400, saying what is
// wrong, when it is none.
std::unique_ptr<CondicaoDeEspera> LeCondicao(const Json& json);

}  // namespace kova::controle
