// Converts with MultiByteToWideChar and WideCharToMultiByte, measuring first.
#include "PaginaDeCodigo.h"

#include <windows.h>

namespace win {

std::wstring ParaUtf16(unsigned pagina, std::string_view texto) {
  if (texto.empty()) return {};
  const int tamanho = MultiByteToWideChar(pagina, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  std::wstring largo(tamanho, L'\0');
  MultiByteToWideChar(pagina, 0, texto.data(), static_cast<int>(texto.size()), largo.data(), tamanho);
  return largo;
}

std::string DeUtf16(unsigned pagina, std::wstring_view texto) {
  if (texto.empty()) return {};
  const int tamanho =
      WideCharToMultiByte(pagina, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0, nullptr, nullptr);
  std::string estreito(tamanho, '\0');
  WideCharToMultiByte(pagina, 0, texto.data(), static_cast<int>(texto.size()), estreito.data(), tamanho, nullptr,
                      nullptr);
  return estreito;
}

}  // namespace win
