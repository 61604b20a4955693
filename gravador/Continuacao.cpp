// Keeping a recording across an unload and a new load of the recorder.
#include "Continuacao.h"

#include <cwchar>

#include "Ambiente.h"

namespace kova::gravador {
namespace {

// "<process> <start> <0|1> <path>".
constexpr const wchar_t* kVariavel = L"KOVAGRAVA_CONTINUA";

}  // namespace

void GuardaContinuacao(const Continuacao& continuacao) {
  const std::wstring valor = std::to_wstring(GetCurrentProcessId()) + L' ' + std::to_wstring(continuacao.inicio) +
                             (continuacao.oculta ? L" 1 " : L" 0 ") + continuacao.caminho;
  SetEnvironmentVariableW(kVariavel, valor.c_str());
}

std::optional<Continuacao> RetomaContinuacao() {
  const std::wstring valor = win::Variavel(kVariavel);
  if (valor.empty()) return std::nullopt;
  SetEnvironmentVariableW(kVariavel, nullptr);
  wchar_t* fim = nullptr;
  const unsigned long processo = std::wcstoul(valor.c_str(), &fim, 10);
  Continuacao continuacao;
  continuacao.inicio = std::wcstoll(fim, &fim, 10);
  const long oculta = std::wcstol(fim, &fim, 10);
  if (processo != GetCurrentProcessId() || *fim != L' ' || fim[1] == L'\0') return std::nullopt;
  continuacao.oculta = oculta != 0;
  continuacao.caminho = fim + 1;
  return continuacao;
}

}  // namespace kova::gravador
