// Windows-1252 <-> UTF-16 through the system's code page tables.
#include "Texto1252.h"

#include <windows.h>

namespace win {
namespace {
constexpr UINT kCodePage = 1252;
}

std::wstring ParaJanela(std::string_view texto) {
  if (texto.empty()) return {};
  const int tamanho = MultiByteToWideChar(kCodePage, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  std::wstring largo(tamanho, L'\0');
  MultiByteToWideChar(kCodePage, 0, texto.data(), static_cast<int>(texto.size()), largo.data(), tamanho);
  return largo;
}

std::string DaJanela(std::wstring_view texto) {
  if (texto.empty()) return {};
  const int tamanho = WideCharToMultiByte(kCodePage, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string estreito(tamanho, '\0');
  WideCharToMultiByte(kCodePage, 0, texto.data(), static_cast<int>(texto.size()), estreito.data(), tamanho,
                      nullptr, nullptr);
  return estreito;
}

}  // namespace win
