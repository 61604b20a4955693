// Keeping what a library needs across an unload and a new load.
#include "EntreCargas.h"

#include <cwchar>

#include "Ambiente.h"

namespace win {

// "<process> <start> <data>".
void GuardaContinuacao(const wchar_t* variavel, const Continuacao& continuacao) {
  const std::wstring valor =
      std::to_wstring(GetCurrentProcessId()) + L' ' + std::to_wstring(continuacao.inicio) + L' ' + continuacao.dados;
  SetEnvironmentVariableW(variavel, valor.c_str());
}

std::optional<Continuacao> RetomaContinuacao(const wchar_t* variavel) {
  const std::wstring valor = Variavel(variavel);
  if (valor.empty()) return std::nullopt;
  SetEnvironmentVariableW(variavel, nullptr);
  wchar_t* fim = nullptr;
  const unsigned long processo = std::wcstoul(valor.c_str(), &fim, 10);
  Continuacao continuacao;
  continuacao.inicio = std::wcstoll(fim, &fim, 10);
  if (processo != GetCurrentProcessId() || *fim != L' ' || fim[1] == L'\0') return std::nullopt;
  continuacao.dados = fim + 1;
  return continuacao;
}

}  // namespace win
