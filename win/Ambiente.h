// What a program or a library reads from the process's environment, and a
// path made whole.
#pragma once

#include <string>

namespace win {

// The variable's whole value, whatever its length; empty when it is not set.
std::wstring Variavel(const wchar_t* nome);

// Whether the variable says yes: "1", "sim", "s", "verdadeiro", "true",
// "yes", "y" or "on", in any case.
bool VariavelLigada(const wchar_t* nome);

// The path as a full path from the current folder (GetFullPathNameW); the
// path as given when the system cannot make it whole.
std::wstring CaminhoCompleto(const std::wstring& caminho);

}  // namespace win
