// What a library keeps in the process's environment between its unload and
// its next load in the same process (FreeLibrary, then LoadLibrary): the
// moment its times count from, and a line of its own, with the process's
// number, so that a program started meanwhile, which inherits the
// environment, passes it over.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win {

struct Continuacao {
  LONGLONG inicio = 0;  // QueryPerformanceCounter's count at the first load
  std::wstring dados;   // the library's own; not empty
};

// As the library unloads while the process goes on: kept under `variavel`.
void GuardaContinuacao(const wchar_t* variavel, const Continuacao& continuacao);

// As the library loads: what the last unload in this process kept under
// `variavel`, taken out of the environment; nothing when it is a first load.
std::optional<Continuacao> RetomaContinuacao(const wchar_t* variavel);

}  // namespace win
