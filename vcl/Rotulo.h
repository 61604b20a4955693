// Where a label sizing itself to its caption goes in its parent: the room the
// design leaves it on its line, and its place there once its caption is
// measured. Plain functions of the design rows, so every case can be tried
// without a window.
#pragma once

#include <windows.h>

#include <functional>
#include <span>

#include "Design.h"

namespace vcl {

// The room of a label in its parent, in pixels at 96 pixels per inch, from
// the parent's corner: its caption may take from `esquerda` to `direita`,
// and from its designed top down to `baixo`. Should no size of its face fit
// there (a face drawn from bitmaps has no size below its smallest one, and at
// 125 % that one is wider than the design's), its caption goes on, whole, as
// far as `limite` on the side it grows to: the parent's edge where only the
// design's margin ended the room, the room's own edge where a component
// beside it on its line did.
struct TEspacoRotulo {
  int esquerda;
  int direita;
  int baixo;
  int limite;
};

// The room a label keeps inside its parent without covering another of the
// parent's components. The edge the label keeps (TBorda) is its designed
// one; from there it may grow over the empty part of its line, up to the
// design's margin in that parent (the nearest any of the parent's
// components comes to the parent's left edge, and the farthest right any of
// them reaches); a control beside it on its line leaves it its designed edge
// on that side. Downwards it may grow to the first component below it, or
// to the lowest edge of the parent's components when none lies below.
TEspacoRotulo EspacoDoRotulo(const TLinhaDesign& rotulo, std::span<const TLinhaDesign> linhas);

// Where a label of the given row and room goes once its caption measures
// `texto` (in pixels), with `escala` turning design pixels into the
// window's: at its kept edge and designed top, as large as its caption;
// beyond its room only towards its limit, never beyond it, nor below its room.
RECT LugarDoRotulo(const TLinhaDesign& linha, const TEspacoRotulo& espaco, SIZE texto,
                   const std::function<int(int)>& escala);

}  // namespace vcl
