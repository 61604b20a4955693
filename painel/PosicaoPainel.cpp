// Places the panel beside the program's window within the work area, moving
// the window or taking the compact form when that makes room.
#include "PosicaoPainel.h"

#include <algorithm>

namespace kova::painel {
namespace {

LONG Largura(const RECT& retangulo) { return retangulo.right - retangulo.left; }
LONG Altura(const RECT& retangulo) { return retangulo.bottom - retangulo.top; }

// Level with the window's top, but inside the area.
LONG Topo(const RECT& janela, SIZE painel, const RECT& area) {
  return std::max(std::min(janela.top, area.bottom - painel.cy), area.top);
}

// Beside the window as it stands: to its right, else to its left; nothing
// when the panel fits on neither side.
std::optional<POINT> CabeAoLado(const RECT& janela, SIZE painel, const RECT& area) {
  const LONG top = Topo(janela, painel, area);
  if (janela.right + kDistanciaDaJanela + painel.cx <= area.right) return POINT{janela.right + kDistanciaDaJanela, top};
  if (janela.left - kDistanciaDaJanela - painel.cx >= area.left)
    return POINT{janela.left - kDistanciaDaJanela - painel.cx, top};
  return std::nullopt;
}

// Beside the window moved sideways as little as makes room; nothing when
// the two are wider than the area together.
std::optional<Disposicao> MovendoAJanela(const RECT& janela, SIZE painel, const RECT& area, Forma forma) {
  if (Largura(janela) + kDistanciaDaJanela + painel.cx > Largura(area)) return std::nullopt;
  const LONG comPainelADireita = area.right - painel.cx - kDistanciaDaJanela - Largura(janela);
  const LONG comPainelAEsquerda = area.left + painel.cx + kDistanciaDaJanela;
  const bool direita = janela.left - comPainelADireita <= comPainelAEsquerda - janela.left;
  const LONG left = direita ? comPainelADireita : comPainelAEsquerda;
  const RECT movida{left, janela.top, left + Largura(janela), janela.bottom};
  const LONG painelLeft = direita ? movida.right + kDistanciaDaJanela : area.left;
  return Disposicao{forma, POINT{painelLeft, Topo(movida, painel, area)}, POINT{left, janela.top}};
}

}  // namespace

POINT PosicaoAoLado(const std::optional<RECT>& programa, SIZE painel, const RECT& area) {
  const RECT janela = programa.value_or(RECT{area.left, area.top, area.left, area.top});
  if (programa) {
    if (const auto aoLado = CabeAoLado(janela, painel, area)) return *aoLado;
  }
  return POINT{std::max(area.right - painel.cx, area.left), Topo(janela, painel, area)};
}

Disposicao Dispoe(const std::optional<RECT>& programa, bool programaMovel, SIZE completo, SIZE compacto,
                  const RECT& area) {
  if (!programa) {
    const Forma forma = completo.cy <= Altura(area) ? Forma::Completa : Forma::Compacta;
    return {forma, PosicaoAoLado(std::nullopt, forma == Forma::Completa ? completo : compacto, area), {}};
  }
  for (const Forma forma : {Forma::Completa, Forma::Compacta}) {
    const SIZE painel = forma == Forma::Completa ? completo : compacto;
    if (painel.cy > Altura(area)) continue;
    if (const auto aoLado = CabeAoLado(*programa, painel, area)) return {forma, *aoLado, {}};
    if (!programaMovel) continue;
    if (const auto movendo = MovendoAJanela(*programa, painel, area, forma)) return *movendo;
  }
  // No room beside it: the compact panel covers the side of the window that
  // lies nearer the area's edge (the window's middle is taken as its busiest
  // part).
  const bool janelaAEsquerda = programa->left + programa->right <= area.left + area.right;
  const LONG left = janelaAEsquerda ? area.right - compacto.cx : area.left;
  return {Forma::Compacta, POINT{std::max(left, area.left), Topo(*programa, compacto, area)}, {}};
}

}  // namespace kova::painel
