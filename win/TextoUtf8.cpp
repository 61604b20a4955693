// UTF-8 -> UTF-16 through the system's conversion.
#include "TextoUtf8.h"

#include <windows.h>

namespace win {

std::wstring DeUtf8(std::string_view texto) {
  if (texto.empty()) return {};
  const int tamanho = MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  std::wstring largo(tamanho, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), largo.data(), tamanho);
  return largo;
}

}  // namespace win
