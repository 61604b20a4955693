// How bytes and a call's fields read as text: in the panel's views and in a
// recording. Plain C++ with no Windows calls; texts are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Gravacao.h"

namespace kova::formato {

// A Windows-1252 character that shows as itself: not a control byte, not
// DEL, not one of the five positions the code page leaves undefined.
bool Imprimivel(unsigned char byte);

// One byte as the panel shows it: printable as it is, any other byte as two
// hexadecimal digits in square brackets ("[0D]").
std::string TextoDoByte(unsigned char byte);

// One byte of a display text in a recording: tab, CR, LF, backslash and
// quote as \t, \r, \n, \\ and \", other unprintable bytes as \xHH, so that
// no text can end a line or a field and every text reads back exactly.
std::string ByteEscapado(unsigned char byte);
std::string TextoEscapado(std::string_view texto);

// The bytes an escaped text stands for; nothing when it holds an escape
// that ByteEscapado never writes or a lone backslash.
std::optional<std::string> TextoDesescapado(std::string_view escapado);

// The escape `escapado` begins with: the byte it stands for and how many
// characters it takes; nothing when it begins with none ByteEscapado writes.
struct Escape {
  unsigned char byte;
  std::size_t tamanho;
};
std::optional<Escape> EscapeNoInicio(std::string_view escapado);

// What stands for a display text that was no text at all (a null pointer).
inline constexpr std::string_view kTextoNulo = "NULL";

// A call's arguments as they read after the function's name, ", " between
// them: integers in decimal, EnviaSerial's byte in hexadecimal and its port
// letter quoted as TextoDoByte shows it, EscreveDisplay's text in double
// quotes with each byte as `formaDoTexto` writes it (every form writes a
// printable byte but the backslash and the quote as itself), or kTextoNulo.
// Acrescenta… appends them to `texto`.
using FormaDoByte = std::string (*)(unsigned char byte);
std::string TextoDosArgumentos(const Registro& registro, FormaDoByte formaDoTexto);
void AcrescentaArgumentos(const Registro& registro, FormaDoByte formaDoTexto, std::string& texto);

// A call's result: in decimal; LerBuffer's in hexadecimal ("0x41").
std::string TextoDoResultado(const Registro& registro);
void AcrescentaResultado(const Registro& registro, std::string& texto);

}  // namespace kova::formato
