// Converting between UTF-8 and UTF-16 with the system's own tables.
#include "Utf8.h"

#include <windows.h>

namespace win {

std::wstring DeUtf8(std::string_view texto) {
  if (texto.empty()) return {};
  const int tamanho = MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  std::wstring largo(tamanho, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), largo.data(), tamanho);
  return largo;
}

std::string ParaUtf8(std::wstring_view texto) {
  if (texto.empty()) return {};
  const int tamanho =
      WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(tamanho, '\0');
  WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), utf8.data(), tamanho, nullptr, nullptr);
  return utf8;
}

}  // namespace win
