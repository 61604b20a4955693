// Reading the process's environment; a path made whole.
#include "Ambiente.h"

#include <windows.h>

#include <initializer_list>

namespace win {

std::wstring Variavel(const wchar_t* nome) {
  // The value may change between the two calls: ask again until it fits.
  std::wstring valor;
  for (DWORD tamanho = GetEnvironmentVariableW(nome, nullptr, 0); tamanho != 0;) {
    valor.assign(tamanho, L'\0');
    const DWORD copiados = GetEnvironmentVariableW(nome, valor.data(), tamanho);
    if (copiados < tamanho) {
      valor.resize(copiados);
      return valor;
    }
    tamanho = copiados;
  }
  return {};
}

bool VariavelLigada(const wchar_t* nome) {
  const std::wstring valor = Variavel(nome);
  for (const wchar_t* sim : {L"1", L"sim", L"s", L"verdadeiro", L"true", L"yes", L"y", L"on"})
    if (CompareStringOrdinal(valor.c_str(), -1, sim, -1, TRUE) == CSTR_EQUAL) return true;
  return false;
}

std::wstring CaminhoCompleto(const std::wstring& caminho) {
  std::wstring completo;
  for (DWORD tamanho = GetFullPathNameW(caminho.c_str(), 0, nullptr, nullptr); tamanho != 0;) {
    completo.assign(tamanho, L'\0');
    const DWORD copiados = GetFullPathNameW(caminho.c_str(), tamanho, completo.data(), nullptr);
    if (copiados == 0) break;
    if (copiados < tamanho) {
      completo.resize(copiados);
      return completo;
    }
    tamanho = copiados;
  }
  return caminho;
}

}  // namespace win
