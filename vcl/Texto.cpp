#include "Texto.h"

#include <windows.h>

namespace vcl {
namespace {
constexpr UINT kCodePage = 1252;
}

std::wstring ParaJanela(std::string_view texto) {
  if (texto.empty()) return {};
  int tamanho = MultiByteToWideChar(kCodePage, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  std::wstring largo(tamanho, L'\0');
  MultiByteToWideChar(kCodePage, 0, texto.data(), static_cast<int>(texto.size()), largo.data(), tamanho);
  return largo;
}

AnsiString DaJanela(std::wstring_view texto) {
  if (texto.empty()) return {};
  int tamanho = WideCharToMultiByte(kCodePage, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0,
                                    nullptr, nullptr);
  AnsiString estreito(tamanho, '\0');
  WideCharToMultiByte(kCodePage, 0, texto.data(), static_cast<int>(texto.size()), estreito.data(), tamanho,
                      nullptr, nullptr);
  return estreito;
}

}  // namespace vcl
