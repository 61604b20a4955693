// Placeholders for the bytes a hidden recording leaves out.
#include "Oculta.h"

#include <cstdint>

#include "Texto.h"

namespace kova::formato {

unsigned char Substituto(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return '0';
  if (byte == ' ' || !Imprimivel(byte)) return byte;
  return 'X';
}

int ValorLidoOculto(int valor) {
  if (valor < 0) return valor;
  auto bytes = static_cast<std::uint32_t>(valor);
  std::uint32_t oculto = 0;
  for (int deslocamento = 0; bytes != 0; deslocamento += 8, bytes >>= 8)
    oculto |= static_cast<std::uint32_t>(Substituto(static_cast<unsigned char>(bytes & 0xFF))) << deslocamento;
  return static_cast<int>(oculto);
}

int ArgumentoOculto(int funcao, std::size_t indice, int valor) {
  if (funcao == kEnviaSerial && indice == 1) return Substituto(static_cast<unsigned char>(valor));
  return valor;
}

void Oculta(Registro& registro) {
  if (registro.funcao == kLerBuffer) registro.resultado = ValorLidoOculto(registro.resultado);
  for (std::size_t i = 0; i < registro.argumentos.size(); ++i)
    registro.argumentos[i] = ArgumentoOculto(registro.funcao, i, registro.argumentos[i]);
  for (char& caractere : registro.texto) caractere = static_cast<char>(Substituto(static_cast<unsigned char>(caractere)));
}

}  // namespace kova::formato
