// The process token's virtualisation, and the user's own folder.
#include "Virtualizacao.h"

#include <windows.h>

#include "Ambiente.h"
#include "Arquivo.h"

namespace win {

bool EscritaVirtualizada() {
  if (Variavel(kVariavelVirtualizada) == L"1") return true;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  const Arquivo fecha(token);
  DWORD ligada = 0;
  DWORD tamanho = 0;
  return GetTokenInformation(token, TokenVirtualizationEnabled, &ligada, sizeof ligada, &tamanho) && ligada != 0;
}

std::wstring PastaDoUsuario(const std::wstring& nome) {
  const std::wstring local = Variavel(L"LOCALAPPDATA");
  if (local.empty()) return {};
  const std::wstring pasta = local + (local.back() == L'\\' ? L"" : L"\\") + nome;
  if (!CreateDirectoryW(pasta.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return {};
  return pasta + L"\\";
}

}  // namespace win
