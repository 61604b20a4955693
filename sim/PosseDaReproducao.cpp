// The process a replay asked for by the environment belongs to (see
// PosseDaReproducao.h).
#include "PosseDaReproducao.h"

#include <cstdint>
#include <cwchar>

namespace kova::reproducao {
namespace {

// A name of the session's namespace for the pair of paths: a 64-bit FNV-1a
// hash of them, since a section's name is at most MAX_PATH characters.
std::wstring NomeDaSecao(const std::wstring& gravacao, const std::wstring& relatorio) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::wstring* texto : {&gravacao, &relatorio}) {
    for (const wchar_t caractere : *texto + L'\n') {
      hash ^= static_cast<std::uint16_t>(caractere);
      hash *= 1099511628211ull;
    }
  }
  wchar_t nome[64];
  std::swprintf(nome, 64, L"Local\\KovaSim-Reproducao-%016llx", static_cast<unsigned long long>(hash));
  return nome;
}

}  // namespace

PosseDaReproducao::PosseDaReproducao(const std::wstring& gravacao, const std::wstring& relatorio)
    : secao_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG),
                                NomeDaSecao(gravacao, relatorio).c_str())) {
  if (secao_) vista_.reset(MapViewOfFile(secao_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)));
}

bool PosseDaReproducao::Reivindica(DWORD processo) {
  if (!vista_) return true;
  const LONG meu = static_cast<LONG>(processo);
  const LONG dono = InterlockedCompareExchange(static_cast<volatile LONG*>(vista_.get()), meu, 0);
  return dono == 0 || dono == meu;
}

}  // namespace kova::reproducao
