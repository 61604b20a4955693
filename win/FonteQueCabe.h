// The largest size of a font's face at which something drawn in it fits.
#pragma once

#include <functional>

#include "Gdi.h"

namespace win {

// The font of `modelo`'s face, weight and proportions at the largest height,
// from the model's own down to `alturaMinima` pixels, for which `cabe` holds
// (asked with the font selected into a screen device context); the font at
// `alturaMinima` when none does.
Fonte MaiorFonteQueCabe(HFONT modelo, int alturaMinima, const std::function<bool(HDC)>& cabe);

}  // namespace win
