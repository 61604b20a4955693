// A recording that can go into a bug report: what the terminals sent, what
// the program sent out of their serial ports and what it wrote on their
// displays, replaced by placeholders of the same length (see README.md,
// "oculta"). Control bytes stay, so framing replays.
#pragma once

#include <cstddef>

#include "Gravacao.h"

namespace kova::formato {

// The placeholder of one byte: '0' for a digit, 'X' for any other printable
// byte but the space; the space and unprintable bytes stay as they are.
unsigned char Substituto(unsigned char byte);

// LerBuffer's value hidden: each of its bytes through Substituto, the whole
// value and not only its low byte (a library may give more than a byte). A
// negative value is the library's own answer, never a terminal's byte, and
// stays.
int ValorLidoOculto(int valor);

// The argument `indice` of function `funcao` as a hidden recording holds it:
// EnviaSerial's byte as its placeholder, any other as it is.
int ArgumentoOculto(int funcao, std::size_t indice, int valor);

// The call with LerBuffer's value, EnviaSerial's byte and EscreveDisplay's
// text hidden.
void Oculta(Registro& registro);

}  // namespace kova::formato
