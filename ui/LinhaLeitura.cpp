// The log line of a finished barcode/CMC-7 reading.
#include "LinhaLeitura.h"

vcl::AnsiString LinhaDaLeitura(std::string_view leitura) {
  constexpr char kHexadecimal[] = "0123456789ABCDEF";
  vcl::AnsiString linha;
  for (char caractere : leitura) {
    const auto byte = static_cast<unsigned char>(caractere);
    if (byte == 0) continue;
    if (byte < 32) {
      linha += '[';
      linha += kHexadecimal[byte >> 4];
      linha += kHexadecimal[byte & 0xF];
      linha += ']';
    } else {
      linha += caractere;
    }
  }
  return linha;
}
