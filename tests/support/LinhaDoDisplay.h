// A line of a terminal's display as it reads back: the text, then spaces to
// the display's width. In bytes (the control functions) or as the panel's
// display shows it.
#pragma once

#include <string>

#include "KovaSim.h"

inline std::string Linha(const std::string& texto) {
  return texto + std::string(KovaSim_ColunasDisplay - texto.size(), ' ');
}

inline std::wstring Linha(const std::wstring& texto) {
  return texto + std::wstring(KovaSim_ColunasDisplay - texto.size(), L' ');
}
