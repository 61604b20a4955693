// KovaReproduz's own exit codes; and a process's exit code as KovaReproduz
// tells it: in decimal as the program chose it, or, when the process ended
// by an exception the program did not handle (a crash), in hexadecimal with
// its name.
#pragma once

#include <cstdint>
#include <string>

namespace kova::reproduz {

// KovaReproduz's own exit codes, each with when it is given, in the words
// (and the line end) of its usage text.
struct CodigoDeKovaReproduz {
  int codigo;
  const wchar_t* quando;
};
inline constexpr CodigoDeKovaReproduz kSemDesvios{0, L"quando o programa fez o gravado (ou cumpriu o roteiro)"};
inline constexpr CodigoDeKovaReproduz kComDesvios{
    1, L"quando desviou\r\n(o relat\u00f3rio mostra onde; a primeira expectativa n\u00e3o cumprida), falhou ou "
       L"passou do limite"};
inline constexpr CodigoDeKovaReproduz kNaoReproduz{
    2, L"quando a grava\u00e7\u00e3o, o roteiro ou o programa n\u00e3o puderam ser usados"};

// The usage text's sentence on the three: "Sai com 0 quando …, 1 …, 2 ….".
std::wstring FraseDosCodigos();

// Whether the code is an exception's (an NT status of the error kind, or one
// of the few others a crash ends a process with).
bool EFalha(std::uint32_t codigo);

// "0", "3", or "0xC0000005, violação de acesso".
std::wstring TextoDoCodigo(std::uint32_t codigo);

}  // namespace kova::reproduz
