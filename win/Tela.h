// The screen's pixels per inch, by which sizes designed at 96 are scaled.
#pragma once

namespace win {

inline constexpr int kDpiDoDesign = 96;

// The screen's vertical pixels per inch; 96 when the screen does not say.
int DpiDaTela();

}  // namespace win
