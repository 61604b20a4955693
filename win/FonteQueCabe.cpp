// Tries a font's face at smaller and smaller heights until what is drawn in
// it fits.
#include "FonteQueCabe.h"

#include <algorithm>
#include <cstdlib>

namespace win {

Fonte MaiorFonteQueCabe(HFONT modelo, int alturaMinima, const std::function<bool(HDC)>& cabe) {
  const HDC tela = GetDC(nullptr);
  LOGFONTW medidas{};
  GetObjectW(modelo, sizeof medidas, &medidas);
  int alturaModelo = std::abs(medidas.lfHeight);
  if (alturaModelo == 0) {
    // The face's default height: the one the font was made at.
    const HGDIOBJ anterior = SelectObject(tela, modelo);
    TEXTMETRICW metricas{};
    GetTextMetricsW(tela, &metricas);
    SelectObject(tela, anterior);
    alturaModelo = metricas.tmHeight;
  }
  const int sinal = medidas.lfHeight < 0 ? -1 : 1;
  const LONG larguraModelo = medidas.lfWidth;
  Fonte fonte;
  for (int altura = std::max(alturaModelo, alturaMinima); altura >= alturaMinima; --altura) {
    medidas.lfHeight = sinal * altura;
    medidas.lfWidth = MulDiv(larguraModelo, altura, std::max(alturaModelo, 1));
    fonte = Fonte(CreateFontIndirectW(&medidas));
    const HGDIOBJ anterior = SelectObject(tela, fonte.get());
    const bool coube = cabe(tela);
    SelectObject(tela, anterior);
    if (coube) break;
  }
  ReleaseDC(nullptr, tela);
  return fonte;
}

}  // namespace win
