// A file the environment names for the virtual terminal (a recording, a
// script) that cannot be used is told once: in the report file when one is
// named, else from outside the call that found it.
#pragma once

#include <string>
#include <string_view>

#include "Aviso.h"

namespace kova {

// What the library does not do (`oQueNaoFaz`) with the file `arquivo`, and
// why (`problema`; nothing when empty). With a report file named
// (`relatorio`): written there, its first line `titulo`, a colon and the
// file's name, the reason on the next. Else told from outside the call,
// which answers at once: `aviso` (the library's own for that file) shows it
// once in a box on a thread of its own, or writes it into
// `<arquivo>.avisos.txt` where no box can be seen or the process ends first.
void ContaProblema(win::Aviso& aviso, const std::wstring& relatorio, std::string_view titulo,
                   const std::wstring& oQueNaoFaz, const std::wstring& arquivo, const std::wstring& problema);

}  // namespace kova
