// Showing the recorder's boxes, or writing them where the environment says.
#include "Aviso.h"

#include <windows.h>

#include <string>

#include "Ambiente.h"
#include "Arquivo.h"
#include "Utf8.h"

namespace kova::gravador {
void Avisa(const std::wstring& texto) {
  const std::wstring destino = win::Variavel(kVariavelAvisos);
  if (destino.empty()) {
    MessageBoxW(nullptr, texto.c_str(), L"Gravador KOVA", MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND);
    return;
  }
  std::wstring linha = texto;
  for (wchar_t& caractere : linha)
    if (caractere == L'\n' || caractere == L'\r') caractere = L' ';
  const std::string bytes = win::ParaUtf8(linha) + "\r\n";
  const win::Arquivo arquivo(CreateFileW(destino.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD escritos = 0;
  if (win::Aberto(arquivo)) WriteFile(arquivo.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr);
}

}  // namespace kova::gravador
