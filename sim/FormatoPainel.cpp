// How bytes and recorded calls read in the panel and in a saved trace.
#include "FormatoPainel.h"

#include <array>
#include <cstdio>

#include "Funcoes.h"
#include "Protocolo.h"

namespace kova {
namespace {

// Positions that Windows-1252 leaves undefined.
bool Indefinido(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool Imprimivel(unsigned char byte) { return byte >= 32 && byte != 127 && !Indefinido(byte); }

std::string Hexadecimal(unsigned valor, const char* formato) {
  std::array<char, 16> texto{};
  std::snprintf(texto.data(), texto.size(), formato, valor);
  return texto.data();
}

// How one byte of a display text reads inside the quotes.
using FormaDoByte = std::string (*)(unsigned char byte);

// A text byte in a saved trace: backslash escapes, so that no byte of the
// text can end a line or a field, and the text can be read back exactly.
std::string ByteNoArquivo(unsigned char byte) {
  switch (byte) {
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\n': return "\\n";
    case '\\': return "\\\\";
    case '"': return "\\\"";
  }
  if (Imprimivel(byte)) return std::string(1, static_cast<char>(byte));
  return Hexadecimal(byte, "\\x%02X");
}

std::string TextoEntreAspas(const Chamada& chamada, FormaDoByte forma) {
  std::string texto = "\"";
  for (char caractere : chamada.texto) texto += forma(static_cast<unsigned char>(caractere));
  texto += '"';
  if (chamada.tamanhoTexto > static_cast<int>(chamada.texto.size()))
    texto += "... (" + std::to_string(chamada.tamanhoTexto) + " bytes)";
  return texto;
}

std::string Argumentos(const Chamada& chamada, FormaDoByte forma) {
  const auto& argumentos = chamada.argumentos;
  switch (chamada.funcao) {
    case KovaSim_EscreveDisplay:
      return std::to_string(argumentos[0]) + ", " + TextoEntreAspas(chamada, forma);
    case KovaSim_EnviaSerial:
      return std::to_string(argumentos[0]) + ", " + Hexadecimal(static_cast<unsigned>(argumentos[1]), "0x%02X") +
             ", '" + TextoDoByte(static_cast<unsigned char>(argumentos[2])) + "'";
    default: {
      std::string texto;
      for (int i = 0; i < chamada.numeroArgumentos; ++i) {
        if (i > 0) texto += ", ";
        texto += std::to_string(argumentos[i]);
      }
      return texto;
    }
  }
}

std::string Resultado(const Chamada& chamada) {
  if (chamada.funcao == KovaSim_LerBuffer) return Hexadecimal(static_cast<unsigned>(chamada.resultado), "0x%02X");
  return std::to_string(chamada.resultado);
}

}  // namespace

std::string TextoDoByte(unsigned char byte) {
  if (Imprimivel(byte)) return std::string(1, static_cast<char>(byte));
  return Hexadecimal(byte, "[%02X]");
}

std::string TextoDaPorta(std::span<const unsigned char> bytes) {
  std::string texto;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == device::kLf && i + 1 < bytes.size() && bytes[i + 1] == device::kCr) {
      texto += "\r\n";
      ++i;
    } else {
      texto += TextoDoByte(bytes[i]);
    }
  }
  return texto;
}

// The trace numbers the functions as the device's list does.
static_assert(device::kFuncoes.size() == KovaSim_LeituraCodigoBarras);
static_assert(device::NomeCurto(KovaSim_IniciaComunicacao) == "IniciaComunicacao");
static_assert(device::NomeCurto(KovaSim_LerBuffer) == "LerBuffer");

std::string_view NomeDaFuncao(KovaSimFuncao funcao) { return device::NomeCurto(funcao); }

std::string TextoDaChamada(const Chamada& chamada) {
  return std::string(NomeDaFuncao(chamada.funcao)) + "(" + Argumentos(chamada, TextoDoByte) + ") = " + Resultado(chamada);
}

std::string LinhaDaChamada(const Chamada& chamada) {
  std::array<char, 16> tempo{};
  std::snprintf(tempo.data(), tempo.size(), "%8u ms  ", static_cast<unsigned>(chamada.milissegundos));
  return std::string(tempo.data()) + TextoDaChamada(chamada);
}

std::string LinhaDoArquivo(const Chamada& chamada) {
  return std::to_string(chamada.milissegundos) + '\t' + std::string(NomeDaFuncao(chamada.funcao)) + '\t' +
         Argumentos(chamada, ByteNoArquivo) + '\t' + Resultado(chamada);
}

std::string TextoDoArquivo(const std::deque<Chamada>& chamadas) {
  std::string texto;
  for (const Chamada& chamada : chamadas) {
    texto += LinhaDoArquivo(chamada);
    texto += "\r\n";
  }
  return texto;
}

std::string TextoDoProtocolo(int protocolo) {
  if (protocolo == 0) return "VT-100 (STX/ETX)";
  if (protocolo == 1) return "VT-100 (ESC)";
  return std::to_string(protocolo) + " (desconhecido)";
}

}  // namespace kova
