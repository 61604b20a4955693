// A file's version from its version resource.
#include "VersaoDoArquivo.h"

#include <windows.h>

#include <vector>

#include "BibliotecaDoSistema.h"

namespace win {

std::string VersaoDoArquivo(const std::wstring& caminho) {
  using Tamanho = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
  using Informacao = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
  using Consulta = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
  const auto tamanho = FuncaoDoSistema<Tamanho>(L"version.dll", "GetFileVersionInfoSizeW");
  const auto informacao = FuncaoDoSistema<Informacao>(L"version.dll", "GetFileVersionInfoW");
  const auto consulta = FuncaoDoSistema<Consulta>(L"version.dll", "VerQueryValueW");
  if (tamanho == nullptr || informacao == nullptr || consulta == nullptr) return {};
  DWORD nada = 0;
  std::vector<unsigned char> dados(tamanho(caminho.c_str(), &nada));
  if (dados.empty() || !informacao(caminho.c_str(), 0, static_cast<DWORD>(dados.size()), dados.data())) return {};
  VS_FIXEDFILEINFO* fixa = nullptr;
  UINT tamanhoFixa = 0;
  if (!consulta(dados.data(), L"\\", reinterpret_cast<void**>(&fixa), &tamanhoFixa) || fixa == nullptr) return {};
  return std::to_string(HIWORD(fixa->dwFileVersionMS)) + '.' + std::to_string(LOWORD(fixa->dwFileVersionMS)) + '.' +
         std::to_string(HIWORD(fixa->dwFileVersionLS)) + '.' + std::to_string(LOWORD(fixa->dwFileVersionLS));
}

}  // namespace win
