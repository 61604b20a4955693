// The recording's lines as the replay sees them: the line number in the
// file, the terminal a call names, and what a read stands for.
#pragma once

#include <cstddef>

#include "Gravacao.h"
#include "Rede.h"

namespace kova::gravadas {

inline std::size_t Linha(std::size_t registro) { return registro + 2; }  // the header is line 1

inline int TerminalDoRegistro(const formato::Registro& registro) {
  return registro.argumentos.empty() ? -1 : registro.argumentos[0];
}

// The terminal a recorded call names; -1 for the calls that name none.
inline int Dono(const formato::Registro& registro) {
  return NomeiaTerminal(static_cast<KovaSimFuncao>(registro.funcao)) ? TerminalDoRegistro(registro) : -1;
}

inline bool EhLeitura(const formato::Registro& registro) { return registro.funcao == KovaSim_LerBuffer; }

// A read that gave a byte: what a terminal sent.
inline bool EhByte(const formato::Registro& registro) {
  return EhLeitura(registro) && registro.resultado != 0 && registro.repeticoes <= 1;
}

}  // namespace kova::gravadas
