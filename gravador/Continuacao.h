// A recording that goes on when the program loads the recorder again after
// unloading it (FreeLibrary, then LoadLibrary): between the two, the
// process's environment keeps the recording's path, the moment its times
// count from and whether it is hidden (win/EntreCargas.h).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kova::gravador {

struct Continuacao {
  std::wstring caminho;
  LONGLONG inicio = 0;  // QueryPerformanceCounter's count at the first load
  bool oculta = false;
};

// As the recorder unloads while the process goes on.
void GuardaContinuacao(const Continuacao& continuacao);

// As the recorder loads: what the last unload in this process kept, taken
// out of the environment; nothing when it is a first load.
std::optional<Continuacao> RetomaContinuacao();

}  // namespace kova::gravador
