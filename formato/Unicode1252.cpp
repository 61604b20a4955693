// Windows-1252 bytes as Unicode characters (see Unicode1252.h).
#include "Unicode1252.h"

#include <array>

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

}  // namespace kova::formato
