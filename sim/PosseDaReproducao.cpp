// The process a run the environment names (a replay, a script) belongs to
// (see PosseDaReproducao.h).
#include "PosseDaReproducao.h"

#include <cstdint>
#include <cwchar>

#include "ObjetoDoUsuario.h"

namespace kova::reproducao {

// A 64-bit FNV-1a hash of the pair of paths, since a section's name is at
// most MAX_PATH characters.
std::wstring PosseDaReproducao::Nome(const std::wstring& gravacao, const std::wstring& relatorio) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::wstring* texto : {&gravacao, &relatorio}) {
    for (const wchar_t caractere : *texto + L'\n') {
      hash ^= static_cast<std::uint16_t>(caractere);
      hash *= 1099511628211ull;
    }
  }
  wchar_t nome[64];
  std::swprintf(nome, 64, L"KovaSim-Reproducao-%016llx", static_cast<unsigned long long>(hash));
  return nome;
}

PosseDaReproducao::PosseDaReproducao(const std::wstring& gravacao, const std::wstring& relatorio)
    : secao_(win::SecaoDoUsuario(Nome(gravacao, relatorio), sizeof(LONG))) {
  if (secao_) vista_.reset(MapViewOfFile(secao_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)));
}

bool PosseDaReproducao::Reivindica(DWORD processo) {
  if (!vista_) return true;
  const LONG meu = static_cast<LONG>(processo);
  const LONG dono = InterlockedCompareExchange(static_cast<volatile LONG*>(vista_.get()), meu, 0);
  return dono == 0 || dono == meu;
}

}  // namespace kova::reproducao
