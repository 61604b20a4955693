// Scroll bars of a shrunk form and the content moving with them.
#include "Rolagem.h"

#include <algorithm>

#include "Controls.h"

namespace vcl {

HWND TRolagem::Janela() const { return dono_.Handle(); }

void TRolagem::MedeExtensao() {
  extensao_ = SIZE{0, 0};
  for (HWND filho = GetWindow(Janela(), GW_CHILD); filho != nullptr; filho = GetWindow(filho, GW_HWNDNEXT)) {
    RECT contorno;
    GetWindowRect(filho, &contorno);
    MapWindowPoints(nullptr, Janela(), reinterpret_cast<POINT*>(&contorno), 2);
    extensao_.cx = std::max(extensao_.cx, contorno.right + posicao_.x);
    extensao_.cy = std::max(extensao_.cy, contorno.bottom + posicao_.y);
  }
}

// Scroll bars show while the client area is smaller than the extent; the
// content keeps its place otherwise. Showing or hiding one bar changes the
// client area (and sends WM_SIZE again), so this repeats until it settles.
void TRolagem::Ajusta() {
  if (ajustando_) return;
  ajustando_ = true;
  for (int volta = 0; volta < 3; ++volta) {
    RECT antes;
    GetClientRect(Janela(), &antes);
    AjustaBarra(SB_HORZ, extensao_.cx, antes.right);
    RECT meio;
    GetClientRect(Janela(), &meio);
    AjustaBarra(SB_VERT, extensao_.cy, meio.bottom);
    RECT depois;
    GetClientRect(Janela(), &depois);
    if (EqualRect(&antes, &depois)) break;
  }
  ajustando_ = false;
}

void TRolagem::AjustaBarra(int barra, int extensao, int pagina) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = extensao - 1;
  info.nPage = static_cast<UINT>(std::max(pagina, 0));
  SetScrollInfo(Janela(), barra, &info, TRUE);
  RolaPara(barra, GetScrollPos(Janela(), barra));
}

void TRolagem::Rola(int barra, WORD pedido) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(Janela(), barra, &info);
  int posicao = info.nPos;
  switch (pedido) {
    case SB_LINEUP: posicao -= passo_; break;
    case SB_LINEDOWN: posicao += passo_; break;
    case SB_PAGEUP: posicao -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: posicao += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: posicao = info.nTrackPos; break;
    case SB_TOP: posicao = info.nMin; break;
    case SB_BOTTOM: posicao = info.nMax; break;
    default: return;
  }
  RolaPara(barra, posicao);
}

// Moves the scroll bar (which keeps it within its range) and the content with it.
void TRolagem::RolaPara(int barra, int posicao) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = posicao;
  SetScrollInfo(Janela(), barra, &info, TRUE);
  GetScrollInfo(Janela(), barra, &info);
  LONG& atual = barra == SB_HORZ ? posicao_.x : posicao_.y;
  int passo = atual - info.nPos;
  if (passo == 0) return;
  atual = info.nPos;
  ScrollWindowEx(Janela(), barra == SB_HORZ ? passo : 0, barra == SB_VERT ? passo : 0, nullptr, nullptr, nullptr,
                 nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

// The control's start comes first, when it is larger than the visible area.
void TRolagem::MostraControle(HWND controle) {
  RECT contorno;
  GetWindowRect(controle, &contorno);
  MapWindowPoints(nullptr, Janela(), reinterpret_cast<POINT*>(&contorno), 2);
  RECT area;
  GetClientRect(Janela(), &area);
  auto desvio = [](LONG inicio, LONG fim, LONG limite) -> LONG {
    if (inicio < 0) return inicio;
    if (fim > limite) return std::min(fim - limite, inicio);
    return 0;
  };
  if (LONG dx = desvio(contorno.left, contorno.right, area.right)) RolaPara(SB_HORZ, posicao_.x + dx);
  if (LONG dy = desvio(contorno.top, contorno.bottom, area.bottom)) RolaPara(SB_VERT, posicao_.y + dy);
}

}  // namespace vcl
