// Reading a recording's file piece by piece.
#include "LeituraDoArquivo.h"

#include <string_view>
#include <vector>

#include "Arquivo.h"

namespace kova {
namespace {

constexpr std::uint64_t kMarcaInicial = 14695981039346656037ull;

std::uint64_t Marca(std::uint64_t marca, std::string_view pedaco) {
  for (const char byte : pedaco) {
    marca ^= static_cast<unsigned char>(byte);
    marca *= 1099511628211ull;
  }
  return marca;
}

}  // namespace

LeituraDoArquivo LeArquivoDaGravacao(const std::wstring& caminho, formato::LeitorDeGravacao::Destino& destino,
                                     std::uint64_t maximo, std::uint64_t* marca) {
  const win::Arquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!win::Aberto(arquivo)) return ErroDoArquivo{true, GetLastError()};
  LARGE_INTEGER tamanho{};
  if (!GetFileSizeEx(arquivo.get(), &tamanho)) return ErroDoArquivo{false, GetLastError()};
  if (maximo != 0 && static_cast<std::uint64_t>(tamanho.QuadPart) > maximo) return ErroDoArquivo{false, ERROR_FILE_TOO_LARGE};
  formato::LeitorDeGravacao leitor(destino);
  if (marca != nullptr) *marca = kMarcaInicial;
  std::vector<char> pedaco(256 * 1024);
  for (;;) {
    DWORD lidos = 0;
    if (!ReadFile(arquivo.get(), pedaco.data(), static_cast<DWORD>(pedaco.size()), &lidos, nullptr))
      return ErroDoArquivo{false, GetLastError()};
    if (marca != nullptr) *marca = Marca(*marca, {pedaco.data(), lidos});
    if (lidos == 0 || !leitor.Acrescenta({pedaco.data(), lidos})) break;
  }
  if (auto erro = leitor.Termina()) return std::move(*erro);
  return std::monostate{};
}

}  // namespace kova
