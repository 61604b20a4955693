// The control API's secret (see Chave.h).
#include "Chave.h"

#include <windows.h>
// after windows.h
#include <bcrypt.h>

#include <array>

#include "Ambiente.h"
#include "ArquivoDaPorta.h"
#include "Utf8.h"

namespace kova::controle {

bool ChaveValida(std::string_view chave) {
  if (chave.empty() || chave.size() > 256) return false;
  for (const char c : chave) {
    const bool alfanumerico = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alfanumerico && std::string_view("-._~+/=").find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::optional<std::string> ChaveDoControle() {
  if (const std::wstring escolhida = win::Variavel(kVariavelChave); !escolhida.empty()) {
    std::string chave = win::ParaUtf8(escolhida);
    if (!ChaveValida(chave)) return std::nullopt;
    return chave;
  }
  // The system's preferred generator, no algorithm handle to open: called
  // on the server's thread, never from DllMain (BCrypt may load DLLs).
  std::array<unsigned char, 32> bytes{};
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    return std::nullopt;
  constexpr char kHexa[] = "0123456789abcdef";
  std::string chave;
  for (const unsigned char byte : bytes) {
    chave += kHexa[byte >> 4];
    chave += kHexa[byte & 0xF];
  }
  SecureZeroMemory(bytes.data(), bytes.size());
  return chave;
}

}  // namespace kova::controle
