// A file the environment names for the virtual terminal (a recording, a
// script) that cannot be used is told once: in the report file when one is
// named, else in a box.
#pragma once

#include <string>
#include <string_view>

namespace kova {

// With a report file named: written there (its first line `titulo`, a colon
// and the file's name, the reason on the next) and `problema` cleared, so
// that no box follows.
void AnotaNoRelatorio(const std::wstring& relatorio, std::string_view titulo, const std::wstring& arquivo,
                      std::wstring& problema);

// The box, outside the network's lock (the program's other threads go on
// meanwhile): what the terminal does not do, and why. Nothing when
// `problema` is empty.
void AvisaProblema(const std::wstring& oQueNaoFaz, const std::wstring& problema);

}  // namespace kova
