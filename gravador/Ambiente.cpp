// Reading the process's environment.
#include "Ambiente.h"

#include <windows.h>

namespace kova::gravador {

std::wstring Variavel(const wchar_t* nome) {
  const DWORD tamanho = GetEnvironmentVariableW(nome, nullptr, 0);
  if (tamanho == 0) return {};
  std::wstring valor(tamanho, L'\0');
  valor.resize(GetEnvironmentVariableW(nome, valor.data(), tamanho));
  return valor;
}

}  // namespace kova::gravador
