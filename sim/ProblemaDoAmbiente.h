// A file the environment names for the virtual terminal (a recording, a
// script) that cannot be used is told once: in the report file when one is
// named, else from outside the call that found it.
#pragma once

#include <string>
#include <string_view>

#include "Aviso.h"

namespace kova {

// With a report file named: written there (its first line `titulo`, a colon
// and the file's name, the reason on the next) and `problema` cleared, so
// that no box follows.
void AnotaNoRelatorio(const std::wstring& relatorio, std::string_view titulo, const std::wstring& arquivo,
                      std::wstring& problema);

// Told from outside the call, which answers at once: `aviso` (the library's
// own for that file) shows it once in a box on a thread of its own, or
// writes it into `<arquivo>.avisos.txt` where no box can be seen or the
// process ends first: what the terminal does not do, and why. Nothing when
// `problema` is empty.
void AvisaProblema(win::Aviso& aviso, const std::wstring& oQueNaoFaz, const std::wstring& problema,
                   const std::wstring& arquivo);

}  // namespace kova
