// Bytes, display texts, arguments and results as they read in the panel and
// in a recording.
#include "Texto.h"

#include <charconv>
#include <iterator>

namespace kova::formato {
namespace {

// Positions that Windows-1252 leaves undefined.
bool Indefinido(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// `valor` in upper-case hexadecimal, at least two digits, after `antes`.
std::string Hexadecimal(unsigned valor, std::string_view antes) {
  static constexpr char kDigitos[] = "0123456789ABCDEF";
  char digitos[8];
  char* inicio = std::end(digitos);
  do {
    *--inicio = kDigitos[valor % 16];
    valor /= 16;
  } while (valor != 0);
  if (std::end(digitos) - inicio < 2) *--inicio = '0';
  std::string texto(antes);
  texto.append(inicio, std::end(digitos));
  return texto;
}

void AcrescentaNumero(int valor, std::string& texto) {
  char digitos[16];
  texto.append(digitos, std::to_chars(std::begin(digitos), std::end(digitos), valor).ptr);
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
  return Hexadecimal(byte, "[") + ']';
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
  return Hexadecimal(byte, "\\x");
}

std::string TextoEscapado(std::string_view texto) {
  std::string escapado;
  escapado.reserve(texto.size());
  for (char caractere : texto) escapado += ByteEscapado(static_cast<unsigned char>(caractere));
  return escapado;
}

std::optional<Escape> EscapeNoInicio(std::string_view escapado) {
  if (escapado.size() < 2 || escapado[0] != '\\') return std::nullopt;
  switch (escapado[1]) {
    case 't': return Escape{'\t', 2};
    case 'r': return Escape{'\r', 2};
    case 'n': return Escape{'\n', 2};
    case '\\': return Escape{'\\', 2};
    case '"': return Escape{'"', 2};
    case 'x': {
      if (escapado.size() < 4) return std::nullopt;
      const int alto = ValorHexadecimal(escapado[2]);
      const int baixo = ValorHexadecimal(escapado[3]);
      if (alto < 0 || baixo < 0) return std::nullopt;
      return Escape{static_cast<unsigned char>(alto * 16 + baixo), 4};
    }
  }
  return std::nullopt;
}

std::optional<std::string> TextoDesescapado(std::string_view escapado) {
  std::string texto;
  texto.reserve(escapado.size());
  for (std::size_t i = 0; i < escapado.size(); ++i) {
    if (escapado[i] != '\\') {
      texto += escapado[i];
      continue;
    }
    const auto escape = EscapeNoInicio(escapado.substr(i));
    if (!escape) return std::nullopt;
    texto += static_cast<char>(escape->byte);
    i += escape->tamanho - 1;
  }
  return texto;
}

void AcrescentaArgumentos(const Registro& registro, FormaDoByte formaDoTexto, std::string& texto) {
  const auto& argumentos = registro.argumentos;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    if (i > 0) texto += ", ";
    const bool byteSerial = registro.funcao == kEnviaSerial && i == 1;
    const bool portaSerial = registro.funcao == kEnviaSerial && i == 2;
    if (byteSerial)
      texto += Hexadecimal(static_cast<unsigned>(argumentos[i]), "0x");
    else if (portaSerial)
      texto.append("'").append(TextoDoByte(static_cast<unsigned char>(argumentos[i]))).append("'");
    else
      AcrescentaNumero(argumentos[i], texto);
  }
  if (registro.temTexto) {
    if (!argumentos.empty()) texto += ", ";
    if (registro.textoNulo) {
      texto += kTextoNulo;
      return;
    }
    texto += '"';
    for (char caractere : registro.texto) {
      const auto byte = static_cast<unsigned char>(caractere);
      if (Imprimivel(byte) && byte != '\\' && byte != '"')
        texto += caractere;  // as every form writes it
      else
        texto += formaDoTexto(byte);
    }
    texto += '"';
  }
}

std::string TextoDosArgumentos(const Registro& registro, FormaDoByte formaDoTexto) {
  std::string texto;
  AcrescentaArgumentos(registro, formaDoTexto, texto);
  return texto;
}

void AcrescentaResultado(const Registro& registro, std::string& texto) {
  if (registro.funcao == kLerBuffer)
    texto += Hexadecimal(static_cast<unsigned>(registro.resultado), "0x");
  else
    AcrescentaNumero(registro.resultado, texto);
}

std::string TextoDoResultado(const Registro& registro) {
  std::string texto;
  AcrescentaResultado(registro, texto);
  return texto;
}

}  // namespace kova::formato
