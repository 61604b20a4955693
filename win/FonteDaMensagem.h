// The system's font for message boxes and dialogs, the one the user chose
// (or the system's default: Segoe UI 9 points on Windows 10), at a given
// number of pixels per inch.
#pragma once

#include "Gdi.h"

namespace win {

// The message font's description at `dpi` pixels per inch
// (SystemParametersInfoForDpi where the system has it, else the font at the
// screen's pixels per inch scaled to `dpi`).
LOGFONTW MedidasDaFonteDaMensagem(int dpi);

// The message font itself at `dpi`.
Fonte FonteDaMensagem(int dpi);

}  // namespace win
