// Windows-1252 bytes (the terminals' and the recordings' text) as Unicode
// characters and as UTF-8, and back: for messages that quote a recording,
// the control API's JSON, scripts and JUnit files. Plain C++ with no Windows
// calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kova::formato {

// The character code page 1252 gives the byte; 0 for the five bytes it
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t CaractereDoByte(unsigned char byte);

// Appends the character (below U+10000) to `utf8`.
void AcrescentaUtf8(char32_t caractere, std::string& utf8);

// UTF-8 text of the Windows-1252 bytes, as Windows converts them: the five
// undefined bytes as the characters of the same number, so that every byte
// comes back from Utf8Para1252.
std::string Utf8De1252(std::string_view bytes);

// The Windows-1252 bytes of a UTF-8 text; no value when it holds a
// character that code page has no byte for, or is not valid UTF-8.
std::optional<std::string> Utf8Para1252(std::string_view texto);

// Whether the text is valid UTF-8 (what a JSON string can hold).
bool Utf8Valido(std::string_view texto);

}  // namespace kova::formato
