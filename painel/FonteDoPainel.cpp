// The message font made to fit the panel's design.
#include "FonteDoPainel.h"

#include <cwchar>

#include "DesignPainel.h"
#include "FonteDaMensagem.h"
#include "FonteQueCabe.h"
#include "Tela.h"

namespace kova::painel {
namespace {

// Never below 8 points, the size the design was drawn for.
constexpr int kMenorAltura = 11;  // pixels at 96 per inch

// The room a caption has in its control, in design pixels: its whole width
// for a label; less the edges of a push button, the box of a check box, the
// corners of a group box.
int Espaco(const LinhaDesign& linha) {
  if (std::wcscmp(linha.classe, L"Button") != 0) return linha.width;
  switch (linha.estilo & BS_TYPEMASK) {
    case BS_GROUPBOX: return linha.width - 16;
    case BS_AUTOCHECKBOX: return linha.width - 18;
    default: return linha.width - 6;
  }
}

}  // namespace

bool LegendasCabem(HDC dc, int dpi) {
  for (const LinhaDesign& linha : DesignPainel()) {
    const bool rotulo = std::wcscmp(linha.classe, L"Static") == 0;
    if (*linha.texto == L'\0' || (!rotulo && std::wcscmp(linha.classe, L"Button") != 0)) continue;
    SIZE tamanho{};
    GetTextExtentPoint32W(dc, linha.texto, static_cast<int>(std::wcslen(linha.texto)), &tamanho);
    if (tamanho.cx > MulDiv(Espaco(linha), dpi, win::kDpiDoDesign)) return false;
    const bool grupo = (linha.estilo & BS_TYPEMASK) == BS_GROUPBOX && !rotulo;
    if (!grupo && tamanho.cy > MulDiv(linha.height, dpi, win::kDpiDoDesign)) return false;
  }
  return true;
}

win::Fonte FonteDoPainel(int dpi) {
  const win::Fonte mensagem = win::FonteDaMensagem(dpi);
  return win::MaiorFonteQueCabe(mensagem.get(), MulDiv(kMenorAltura, dpi, win::kDpiDoDesign),
                                [dpi](HDC dc) { return LegendasCabem(dc, dpi); });
}

}  // namespace kova::painel
