// Design values of a form, as data: one row per component, in the order the
// components are created, the way a form designer's file holds them.
// Positions and sizes are in pixels at 96 pixels per inch, relative to the
// parent's client area (the form) or to the group box's outer corner.
#pragma once

namespace vcl {

enum class TTipo { Form, GroupBox, Label, Button, Edit, Memo, RadioButton };
enum class TEstiloFonte { Regular, Negrito };
enum class TCores { FaceDeBotao, Campo };  // Campo: navy text on kCorCampo (Controls.h)
enum class TCursor { Padrao, Mao };        // Mao: the pointing hand
// The designed edge that a label sizing itself to its caption keeps: its
// left (it grows to the right), or its right, for a label that ends just
// before the control to its right, so that its caption never runs into that
// control whatever the caption measures in the font at hand.
enum class TBorda { Esquerda, Direita };

constexpr int kSemOrdem = -1;  // labels take no place in the tab order

struct TLinhaDesign {
  const wchar_t* nome;
  TTipo tipo;
  const wchar_t* pai;  // nullptr: the form
  int left;
  int top;
  int width;
  int height;
  int ordemTab;        // place in the parent's tab order, or kSemOrdem
  const wchar_t* texto;
  TEstiloFonte fonte;
  TCores cores;
  TCursor cursor;
  bool marcado;        // radio buttons: checked at start
  TBorda borda;        // labels: the edge kept (the others: Esquerda)
};

}  // namespace vcl
