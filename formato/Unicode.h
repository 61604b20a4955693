// Windows-1252 text, the terminals' and the recordings', beside the UTF-8
// of messages and of JSON files. Plain C++ with no Windows calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kova::formato {

// Windows-1252 bytes as UTF-8; a byte the code page leaves undefined reads
// as U+FFFD.
std::string Utf8De1252(std::string_view texto);

// One code point (below U+10000) appended to `utf8`.
void AcrescentaUtf8(char32_t ponto, std::string& utf8);

// UTF-8 as Windows-1252 bytes; nothing when it is malformed or holds a
// character the code page lacks.
std::optional<std::string> Utf8Para1252(std::string_view utf8);

}  // namespace kova::formato
