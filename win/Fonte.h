// Creating a font by face name, height and weight.
#pragma once

#include "Gdi.h"

namespace win {

// A font of the given height in pixels (negative: the character height, as
// CreateFont takes it), weight (FW_NORMAL, FW_BOLD) and pitch and family.
Fonte CriaFonte(const wchar_t* nome, int altura, int peso, DWORD familia = DEFAULT_PITCH | FF_DONTCARE);

}  // namespace win
