// One recorded call made from its fields, for tests of plain C++ too.
#pragma once

#include <utility>

#include "Gravacao.h"

namespace teste {

// One call of a recording at `ms` since the load; `texto` for
// EscreveDisplay.
inline kova::formato::Registro Linha(double ms, int funcao, kova::formato::Argumentos argumentos, int resultado,
                                     const char* texto = nullptr) {
  kova::formato::Registro registro;
  registro.milissegundos = ms;
  registro.funcao = funcao;
  registro.argumentos = std::move(argumentos);
  registro.temTexto = texto != nullptr;
  if (texto != nullptr) registro.texto = texto;
  registro.resultado = resultado;
  return registro;
}

}  // namespace teste
