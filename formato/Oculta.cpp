// Placeholders for the bytes a hidden recording leaves out.
#include "Oculta.h"

#include "Texto.h"

namespace kova::formato {

unsigned char Substituto(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return '0';
  if (byte == ' ' || !Imprimivel(byte)) return byte;
  return 'X';
}

void Oculta(Registro& registro) {
  if (registro.funcao == kLerBuffer && registro.resultado > 0 && registro.resultado <= 0xFF)
    registro.resultado = Substituto(static_cast<unsigned char>(registro.resultado));
  for (char& caractere : registro.texto) caractere = static_cast<char>(Substituto(static_cast<unsigned char>(caractere)));
}

}  // namespace kova::formato
