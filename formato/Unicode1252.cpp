// Windows-1252 bytes as Unicode characters and UTF-8, and back (see
// Unicode1252.h).
#include "Unicode1252.h"

#include <array>
#include <optional>

namespace kova::formato {
namespace {

// The characters of bytes 0x80 to 0x9F; the others are their own number.
constexpr std::array<char32_t, 32> kDe80a9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t CaractereDoByte(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kDe80a9F[byte - 0x80] : char32_t{byte};
}

void AcrescentaUtf8(char32_t caractere, std::string& utf8) {
  if (caractere < 0x80) {
    utf8 += static_cast<char>(caractere);
  } else if (caractere < 0x800) {
    utf8 += static_cast<char>(0xC0 | (caractere >> 6));
    utf8 += static_cast<char>(0x80 | (caractere & 0x3F));
  } else {
    utf8 += static_cast<char>(0xE0 | (caractere >> 12));
    utf8 += static_cast<char>(0x80 | ((caractere >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (caractere & 0x3F));
  }
}

namespace {

// The byte's character, as Windows converts it: an undefined byte as the
// character of the same number.
char32_t CaractereDe(unsigned char byte) {
  const char32_t caractere = CaractereDoByte(byte);
  return caractere != 0 || byte == 0 ? caractere : char32_t{byte};
}

std::optional<unsigned char> ByteDoCaractere(char32_t caractere) {
  if (caractere < 0x80 || (caractere >= 0xA0 && caractere <= 0xFF)) return static_cast<unsigned char>(caractere);
  for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
    if (CaractereDe(static_cast<unsigned char>(byte)) == caractere) return static_cast<unsigned char>(byte);
  }
  return std::nullopt;
}

// The next character of UTF-8 text at `i`, which moves past it; no value
// for a byte sequence that is not UTF-8 (an overlong form, a surrogate or a
// character past U+10FFFF among them, as JSON refuses them).
std::optional<char32_t> ProximoCaractere(std::string_view texto, std::size_t& i) {
  const auto primeiro = static_cast<unsigned char>(texto[i++]);
  if (primeiro < 0x80) return primeiro;
  int seguintes = 0;
  char32_t c = 0;
  if ((primeiro & 0xE0) == 0xC0) {
    seguintes = 1;
    c = primeiro & 0x1F;
  } else if ((primeiro & 0xF0) == 0xE0) {
    seguintes = 2;
    c = primeiro & 0x0F;
  } else if ((primeiro & 0xF8) == 0xF0) {
    seguintes = 3;
    c = primeiro & 0x07;
  } else {
    return std::nullopt;
  }
  for (int n = 0; n < seguintes; ++n, ++i) {
    if (i >= texto.size() || (static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (static_cast<unsigned char>(texto[i]) & 0x3F);
  }
  constexpr char32_t kMenorDe[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMenorDe[seguintes] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

}  // namespace

std::string Utf8De1252(std::string_view bytes) {
  std::string saida;
  saida.reserve(bytes.size());
  for (const char byte : bytes) AcrescentaUtf8(CaractereDe(static_cast<unsigned char>(byte)), saida);
  return saida;
}

std::optional<std::string> Utf8Para1252(std::string_view texto) {
  std::string bytes;
  bytes.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    const auto caractere = ProximoCaractere(texto, i);
    if (!caractere) return std::nullopt;
    const auto byte = ByteDoCaractere(*caractere);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

bool Utf8Valido(std::string_view texto) {
  for (std::size_t i = 0; i < texto.size();)
    if (!ProximoCaractere(texto, i)) return false;
  return true;
}

}  // namespace kova::formato
