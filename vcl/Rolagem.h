// Scrolling of a form whose window is smaller than its content: the extent
// the components take, the scroll bars that show while the client area is
// smaller than it, and moving the content with them. Owned by the form.
#pragma once

#include <windows.h>

namespace vcl {

class TWinControl;

class TRolagem {
 public:
  // `passo`: pixels per scroll-bar arrow click.
  TRolagem(const TWinControl& dono, int passo) : dono_(dono), passo_(passo) {}

  // How far the content is scrolled.
  POINT Posicao() const { return posicao_; }
  // From the client corner to the farthest right and bottom edges of the
  // window's own children, as if unscrolled.
  SIZE Extensao() const { return extensao_; }

  // Measures the extent from the children as they stand now.
  void MedeExtensao();
  // Shows or hides the scroll bars for the client area's present size.
  void Ajusta();
  // A scroll-bar request (WM_HSCROLL, WM_VSCROLL) on bar SB_HORZ or SB_VERT.
  void Rola(int barra, WORD pedido);
  // Scrolls so that `controle` (a child) is in view.
  void MostraControle(HWND controle);

 private:
  HWND Janela() const;
  void AjustaBarra(int barra, int extensao, int pagina);
  void RolaPara(int barra, int posicao);

  const TWinControl& dono_;
  int passo_;
  SIZE extensao_{0, 0};
  POINT posicao_{0, 0};
  bool ajustando_ = false;
};

}  // namespace vcl
