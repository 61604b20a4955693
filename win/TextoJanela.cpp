// Reads a window's text whatever its length.
#include "TextoJanela.h"

namespace win {

std::wstring TextoDaJanela(HWND janela) {
  std::wstring texto(GetWindowTextLengthW(janela) + 1, L'\0');
  texto.resize(GetWindowTextW(janela, texto.data(), static_cast<int>(texto.size())));
  return texto;
}

}  // namespace win
