// Bytes, display texts, arguments and results as they read in the panel and
// in a recording.
#include "Texto.h"

#include <array>
#include <cstdio>

namespace kova::formato {
namespace {

// Positions that Windows-1252 leaves undefined.
bool Indefinido(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

std::string Formatado(unsigned valor, const char* formato) {
  std::array<char, 16> texto{};
  std::snprintf(texto.data(), texto.size(), formato, valor);
  return texto.data();
}

int ValorHexadecimal(char digito) {
  if (digito >= '0' && digito <= '9') return digito - '0';
  if (digito >= 'A' && digito <= 'F') return digito - 'A' + 10;
  if (digito >= 'a' && digito <= 'f') return digito - 'a' + 10;
  return -1;
}

}  // namespace

bool Imprimivel(unsigned char byte) { return byte >= 32 && byte != 127 && !Indefinido(byte); }

std::string TextoDoByte(unsigned char byte) {
  if (Imprimivel(byte)) return std::string(1, static_cast<char>(byte));
  return Formatado(byte, "[%02X]");
}

std::string ByteEscapado(unsigned char byte) {
  switch (byte) {
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\n': return "\\n";
    case '\\': return "\\\\";
    case '"': return "\\\"";
  }
  if (Imprimivel(byte)) return std::string(1, static_cast<char>(byte));
  return Formatado(byte, "\\x%02X");
}

std::string TextoEscapado(std::string_view texto) {
  std::string escapado;
  escapado.reserve(texto.size());
  for (char caractere : texto) escapado += ByteEscapado(static_cast<unsigned char>(caractere));
  return escapado;
}

std::optional<std::string> TextoDesescapado(std::string_view escapado) {
  std::string texto;
  texto.reserve(escapado.size());
  for (std::size_t i = 0; i < escapado.size(); ++i) {
    if (escapado[i] != '\\') {
      texto += escapado[i];
      continue;
    }
    if (++i == escapado.size()) return std::nullopt;
    switch (escapado[i]) {
      case 't': texto += '\t'; break;
      case 'r': texto += '\r'; break;
      case 'n': texto += '\n'; break;
      case '\\': texto += '\\'; break;
      case '"': texto += '"'; break;
      case 'x': {
        if (i + 2 >= escapado.size()) return std::nullopt;
        const int alto = ValorHexadecimal(escapado[i + 1]);
        const int baixo = ValorHexadecimal(escapado[i + 2]);
        if (alto < 0 || baixo < 0) return std::nullopt;
        texto += static_cast<char>(alto * 16 + baixo);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return texto;
}

std::string TextoDosArgumentos(const Registro& registro, FormaDoByte formaDoTexto) {
  const auto& argumentos = registro.argumentos;
  std::string texto;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    if (i > 0) texto += ", ";
    const bool byteSerial = registro.funcao == kEnviaSerial && i == 1;
    const bool portaSerial = registro.funcao == kEnviaSerial && i == 2;
    if (byteSerial)
      texto += Formatado(static_cast<unsigned>(argumentos[i]), "0x%02X");
    else if (portaSerial)
      texto.append("'").append(TextoDoByte(static_cast<unsigned char>(argumentos[i]))).append("'");
    else
      texto += std::to_string(argumentos[i]);
  }
  if (registro.temTexto) {
    if (!argumentos.empty()) texto += ", ";
    texto += '"';
    for (char caractere : registro.texto) texto += formaDoTexto(static_cast<unsigned char>(caractere));
    texto += '"';
  }
  return texto;
}

std::string TextoDoResultado(const Registro& registro) {
  if (registro.funcao == kLerBuffer) return Formatado(static_cast<unsigned>(registro.resultado), "0x%02X");
  return std::to_string(registro.resultado);
}

}  // namespace kova::formato
