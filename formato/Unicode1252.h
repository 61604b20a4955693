// Windows-1252 bytes as Unicode characters, and a character appended as
// UTF-8: for messages that quote a recording, and for the control API's
// JSON. Plain C++ with no Windows calls.
#pragma once

#include <string>

namespace kova::formato {

// The character code page 1252 gives the byte; 0 for the five bytes it
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t CaractereDoByte(unsigned char byte);

// Appends the character (below U+10000) to `utf8`.
void AcrescentaUtf8(char32_t caractere, std::string& utf8);

}  // namespace kova::formato
