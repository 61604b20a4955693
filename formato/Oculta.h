// A recording that can go into a bug report: what the terminals sent and
// what the program wrote on their displays, replaced by placeholders of the
// same length (see Gravacao.h, "oculta").
#pragma once

#include "Gravacao.h"

namespace kova::formato {

// The placeholder of one byte: '0' for a digit, 'X' for any other printable
// byte but the space; the space and unprintable bytes stay as they are.
unsigned char Substituto(unsigned char byte);

// The call with LerBuffer's byte and EscreveDisplay's text hidden.
void Oculta(Registro& registro);

}  // namespace kova::formato
