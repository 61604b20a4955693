// The font of the panel's texts: the system's message font (the one the
// user chose for dialogs, drawn at any size) at the panel's pixels per
// inch, at the largest size up to its own at which every caption of the
// design fits the control it is in.
#pragma once

#include "Gdi.h"

namespace kova::painel {

win::Fonte FonteDoPainel(int dpi);

// Whether every caption of the design fits its control in the font selected
// into `dc` at `dpi`: a label's text its width and height, a button's within
// its edges, a check box's beside its box, a group box's caption between
// its corners.
bool LegendasCabem(HDC dc, int dpi);

}  // namespace kova::painel
