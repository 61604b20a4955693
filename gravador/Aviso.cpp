// Showing the recorder's boxes, or writing them where the environment says.
#include "Aviso.h"

#include <windows.h>

#include <string>

#include "Ambiente.h"
#include "Arquivo.h"

namespace kova::gravador {
namespace {

std::string Utf8(const std::wstring& texto) {
  const int tamanho = WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(tamanho, '\0');
  WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), utf8.data(), tamanho, nullptr, nullptr);
  return utf8;
}

}  // namespace

void Avisa(const std::wstring& texto) {
  const std::wstring destino = Variavel(kVariavelAvisos);
  if (destino.empty()) {
    MessageBoxW(nullptr, texto.c_str(), L"Gravador KOVA", MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND);
    return;
  }
  std::wstring linha = texto;
  for (wchar_t& caractere : linha)
    if (caractere == L'\n' || caractere == L'\r') caractere = L' ';
  const std::string bytes = Utf8(linha) + "\r\n";
  const win::Arquivo arquivo(CreateFileW(destino.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD escritos = 0;
  if (win::Aberto(arquivo)) WriteFile(arquivo.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr);
}

}  // namespace kova::gravador
