// Places the panel beside the program's window within the work area.
#include "PosicaoPainel.h"

#include <algorithm>

namespace kova::painel {

POINT PosicaoAoLado(const std::optional<RECT>& programa, SIZE painel, const RECT& area) {
  const RECT janela = programa.value_or(RECT{area.left, area.top, area.left, area.top});
  LONG left = janela.right + kDistanciaDaJanela;
  if (!programa || left + painel.cx > area.right) {
    const LONG aEsquerda = janela.left - kDistanciaDaJanela - painel.cx;
    left = programa && aEsquerda >= area.left ? aEsquerda : area.right - painel.cx;
  }
  const LONG top = std::min(janela.top, area.bottom - painel.cy);
  return POINT{std::max(left, area.left), std::max(top, area.top)};
}

}  // namespace kova::painel
