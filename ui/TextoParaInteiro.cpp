// The rule by which a numeric field's text becomes an integer, and its
// error message.
#include "TextoParaInteiro.h"

#include <optional>
#include <string_view>

#include "Exceptions.h"

namespace {

std::optional<int> ValorDoDigito(char c, int base) {
  int valor;
  if (c >= '0' && c <= '9')
    valor = c - '0';
  else if (c >= 'a' && c <= 'f')
    valor = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    valor = c - 'A' + 10;
  else
    return std::nullopt;
  if (valor >= base) return std::nullopt;
  return valor;
}

// The digits must fill the whole rest of the text, at least one of them, and
// their value must not pass `maximo`.
std::optional<std::uint64_t> LeDigitos(std::string_view digitos, int base, std::uint64_t maximo) {
  if (digitos.empty()) return std::nullopt;
  std::uint64_t valor = 0;
  for (char c : digitos) {
    auto digito = ValorDoDigito(c, base);
    if (!digito) return std::nullopt;
    valor = valor * base + *digito;
    if (valor > maximo) return std::nullopt;
  }
  return valor;
}

std::optional<std::int32_t> Converte(std::string_view texto) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  bool negativo = false;
  if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) {
    negativo = texto.front() == '-';
    texto.remove_prefix(1);
  }

  std::size_t prefixo = 0;
  if (texto.starts_with("0x") || texto.starts_with("0X"))
    prefixo = 2;
  else if (texto.starts_with('$') || texto.starts_with('x') || texto.starts_with('X'))
    prefixo = 1;

  if (prefixo > 0) {
    auto valor = LeDigitos(texto.substr(prefixo), 16, 0xFFFFFFFFu);
    if (!valor) return std::nullopt;
    auto padrao = static_cast<std::uint32_t>(*valor);
    if (negativo) padrao = 0u - padrao;  // wraps around
    return static_cast<std::int32_t>(padrao);
  }

  constexpr std::uint64_t kMaiorPositivo = 2147483647u;
  auto valor = LeDigitos(texto, 10, kMaiorPositivo + 1);
  if (!valor) return std::nullopt;
  if (!negativo && *valor > kMaiorPositivo) return std::nullopt;
  return negativo ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*valor)) : static_cast<std::int32_t>(*valor);
}

}  // namespace

std::int32_t TextoParaInteiro(const vcl::AnsiString& texto) {
  if (auto valor = Converte(texto)) return *valor;
  throw vcl::EConvertError("'" + texto + "' is not a valid integer value");
}
