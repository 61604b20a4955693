// KovaReproduz's exit codes, and a process's as it tells them (see CodigoDeSaida.h).
#include "CodigoDeSaida.h"

#include <cstdio>

namespace kova::reproduz {
namespace {

struct Excecao {
  std::uint32_t codigo;
  const wchar_t* nome;
};

// The exceptions a crash commonly ends with.
constexpr Excecao kExcecoes[] = {
    {0x80000003, L"ponto de parada (breakpoint)"},
    {0xC0000005, L"viola\u00e7\u00e3o de acesso"},
    {0xC000001D, L"instru\u00e7\u00e3o ilegal"},
    {0xC0000094, L"divis\u00e3o inteira por zero"},
    {0xC0000096, L"instru\u00e7\u00e3o privilegiada"},
    {0xC00000FD, L"estouro da pilha"},
    {0xC0000135, L"uma DLL n\u00e3o foi encontrada"},
    {0xC0000139, L"um ponto de entrada n\u00e3o foi encontrado numa DLL"},
    {0xC000007B, L"programa ou DLL de outra arquitetura"},
    {0xC0000374, L"heap corrompido"},
    {0xC0000409, L"pilha corrompida ou encerramento r\u00e1pido (fail fast)"},
    {0xC000008E, L"divis\u00e3o de ponto flutuante por zero"},
    {0xE06D7363, L"exce\u00e7\u00e3o C++ n\u00e3o tratada"},
};

const wchar_t* NomeDaExcecao(std::uint32_t codigo) {
  for (const Excecao& excecao : kExcecoes) {
    if (excecao.codigo == codigo) return excecao.nome;
  }
  return nullptr;
}

std::wstring Codigo(const CodigoDeKovaReproduz& codigo) { return std::to_wstring(codigo.codigo) + L" " + codigo.quando; }

}  // namespace

std::wstring FraseDosCodigos() {
  return L"Sai com " + Codigo(kSemDesvios) + L", " + Codigo(kComDesvios) + L",\r\n" + Codigo(kNaoReproduz) + L".\r\n";
}

bool EFalha(std::uint32_t codigo) { return codigo >= 0xC0000000u || NomeDaExcecao(codigo) != nullptr; }

std::wstring TextoDoCodigo(std::uint32_t codigo) {
  if (!EFalha(codigo)) return std::to_wstring(codigo);
  wchar_t hexadecimal[16];
  std::swprintf(hexadecimal, 16, L"0x%08lX", static_cast<unsigned long>(codigo));
  const wchar_t* nome = NomeDaExcecao(codigo);
  return std::wstring(hexadecimal) + L", " + (nome != nullptr ? nome : L"exce\u00e7\u00e3o n\u00e3o tratada");
}

}  // namespace kova::reproduz
