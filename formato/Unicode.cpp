// Converting between Windows-1252 and UTF-8.
#include "Unicode.h"

#include <algorithm>
#include <array>

namespace kova::formato {
namespace {

// Unicode code points of Windows-1252's bytes 0x80 to 0x9F (0 where the code
// page leaves the byte undefined).
constexpr std::array<char32_t, 32> kDe80a9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte that stands for the code point; nothing when the code page lacks it.
std::optional<char> ByteDe(char32_t ponto) {
  if (ponto < 0x80 || (ponto >= 0xA0 && ponto <= 0xFF)) return static_cast<char>(ponto);
  const auto onde = std::find(kDe80a9F.begin(), kDe80a9F.end(), ponto);
  if (ponto == 0 || onde == kDe80a9F.end()) return std::nullopt;
  return static_cast<char>(0x80 + (onde - kDe80a9F.begin()));
}

}  // namespace

void AcrescentaUtf8(char32_t ponto, std::string& utf8) {
  if (ponto < 0x80) {
    utf8 += static_cast<char>(ponto);
  } else if (ponto < 0x800) {
    utf8 += static_cast<char>(0xC0 | (ponto >> 6));
    utf8 += static_cast<char>(0x80 | (ponto & 0x3F));
  } else {
    utf8 += static_cast<char>(0xE0 | (ponto >> 12));
    utf8 += static_cast<char>(0x80 | ((ponto >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (ponto & 0x3F));
  }
}

std::string Utf8De1252(std::string_view texto) {
  std::string utf8;
  for (char caractere : texto) {
    const auto byte = static_cast<unsigned char>(caractere);
    char32_t ponto = byte;
    if (byte >= 0x80 && byte <= 0x9F) ponto = kDe80a9F[byte - 0x80] != 0 ? kDe80a9F[byte - 0x80] : 0xFFFD;
    AcrescentaUtf8(ponto, utf8);
  }
  return utf8;
}

std::optional<std::string> Utf8Para1252(std::string_view utf8) {
  std::string texto;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto primeiro = static_cast<unsigned char>(utf8[i]);
    const std::size_t tamanho = primeiro < 0x80 ? 1 : (primeiro >> 5) == 0x6 ? 2 : (primeiro >> 4) == 0xE ? 3
                                                   : (primeiro >> 3) == 0x1E ? 4 : 0;
    if (tamanho == 0 || i + tamanho > utf8.size()) return std::nullopt;
    char32_t ponto = tamanho == 1 ? primeiro : primeiro & (0x7F >> tamanho);
    for (std::size_t j = 1; j < tamanho; ++j) {
      const auto seguinte = static_cast<unsigned char>(utf8[i + j]);
      if ((seguinte & 0xC0) != 0x80) return std::nullopt;
      ponto = (ponto << 6) | (seguinte & 0x3F);
    }
    const auto byte = ByteDe(ponto);
    if (!byte) return std::nullopt;
    texto += *byte;
    i += tamanho;
  }
  return texto;
}

}  // namespace kova::formato
