// Where the operator last put the panel, remembered for the next run of the
// same program (per user, under HKCU\Software\KovaSim\Painel\<program file>).
#pragma once

#include <windows.h>

#include <optional>

#include "PosicaoPainel.h"

namespace kova::painel {

struct Lugar {
  POINT canto;  // the panel's top-left corner
  Forma forma;
};

// The place remembered for this program; nothing when none was.
std::optional<Lugar> LugarLembrado();

// Remembers `lugar` for this program's next runs.
void LembraLugar(const Lugar& lugar);

}  // namespace kova::painel
