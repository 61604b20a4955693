// The display's window: its state, its window procedure and the LCD drawing.
#include "DisplayLcd.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Classe.h"
#include "Fonte.h"
#include "ObjetoDaJanela.h"
#include "Protocolo.h"
#include "Tela.h"
#include "Terminal.h"
#include "Texto1252.h"

namespace kova::painel {
namespace {

constexpr COLORREF kFundo = RGB(163, 196, 120);
constexpr COLORREF kTexto = RGB(24, 40, 16);
constexpr int kAlturaFonte = -18;  // at 96 pixels per inch

// The display's font at `altura` pixels (negative: the characters' height)
// at 96 pixels per inch, scaled to `dpi`.
win::Fonte FonteDoDisplay(int altura, int dpi) {
  return win::CriaFonte(L"Courier New", MulDiv(altura, dpi, win::kDpiDoDesign), FW_BOLD, FIXED_PITCH | FF_MODERN);
}

// The largest display font, up to its designed size, whose 40 characters
// fit in `largura` pixels: each cell is as wide as a character, so the text
// stays readable in a narrow display (the compact panel's).
win::Fonte FonteQueCabe(int largura, int dpi) {
  const HDC tela = GetDC(nullptr);
  win::Fonte fonte;
  for (int altura = kAlturaFonte; altura <= -8; ++altura) {
    fonte = FonteDoDisplay(altura, dpi);
    const HGDIOBJ anterior = SelectObject(tela, fonte.get());
    TEXTMETRICW medidas{};
    GetTextMetricsW(tela, &medidas);
    SelectObject(tela, anterior);
    if (medidas.tmAveCharWidth * Terminal::kColunas <= largura) break;
  }
  ReleaseDC(nullptr, tela);
  return fonte;
}

// The display's own state, owned by its window from WM_NCCREATE to
// WM_NCDESTROY.
struct Display {
  ConteudoDisplay conteudo{{}, 1, 0, device::kCursorNormal};
  bool piscaAceso = true;
  int dpi = win::DpiDaTela();
  win::Fonte fonte = FonteDoDisplay(kAlturaFonte, dpi);
  win::Pincel fundo{CreateSolidBrush(kFundo)};
};

Display* DisplayDaJanela(HWND janela) { return win::ObjetoDaJanela<Display>(janela); }

// The two lines in a grid of fixed cells, the cursor under its cell (a block
// that blinks for the blinking style), the focus rectangle when focused.
void Pinta(const Display& display, HWND janela, HDC dc) {
  const ConteudoDisplay& conteudo = display.conteudo;
  RECT cliente{};
  GetClientRect(janela, &cliente);
  FillRect(dc, &cliente, display.fundo.get());
  const HGDIOBJ anterior = SelectObject(dc, display.fonte.get());
  TEXTMETRICW medidas{};
  GetTextMetricsW(dc, &medidas);
  const int largura = std::max<int>(1, std::min<int>(medidas.tmAveCharWidth, (cliente.right - 8) / Terminal::kColunas));
  const int altura = medidas.tmHeight;
  const int left = (cliente.right - largura * Terminal::kColunas) / 2;
  const int top = (cliente.bottom - altura * Terminal::kLinhas) / 2;

  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTexto);
  const std::vector<INT> passos(Terminal::kColunas, largura);
  for (int linha = 0; linha < Terminal::kLinhas; ++linha) {
    const std::wstring texto = win::ParaJanela(conteudo.linhas[linha]);
    ExtTextOutW(dc, left, top + linha * altura, 0, nullptr, texto.c_str(), static_cast<UINT>(texto.size()),
                passos.data());
  }

  if (conteudo.colunaCursor < Terminal::kColunas) {
    RECT celula{left + conteudo.colunaCursor * largura, top + (conteudo.linhaCursor - 1) * altura,
                left + (conteudo.colunaCursor + 1) * largura, top + conteudo.linhaCursor * altura};
    if (conteudo.estiloCursor == device::kCursorPiscante) {
      if (display.piscaAceso) InvertRect(dc, &celula);
    } else {
      celula.top = celula.bottom - std::max(2, altura / 8);
      InvertRect(dc, &celula);
    }
  }
  if (GetFocus() == janela) {
    RECT foco = cliente;
    InflateRect(&foco, -2, -2);
    DrawFocusRect(dc, &foco);
  }
  SelectObject(dc, anterior);
}

LRESULT Trata(Display& display, HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  switch (mensagem) {
    case WM_PAINT: {
      PAINTSTRUCT pintura;
      HDC dc = BeginPaint(janela, &pintura);
      Pinta(display, janela, dc);
      EndPaint(janela, &pintura);
      return 0;
    }
    case WM_PRINTCLIENT:
      Pinta(display, janela, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SIZE:
      display.fonte = FonteQueCabe(LOWORD(lParam) - 8, display.dpi);
      InvalidateRect(janela, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(janela);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(janela, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE: {
      // Every key is the keypad's (ENTER and ESC included) but Tab, which
      // moves on to the next control.
      const auto* tecla = reinterpret_cast<const MSG*>(lParam);
      if (tecla != nullptr && tecla->wParam == VK_TAB) return DLGC_WANTCHARS;
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    }
    case WM_CHAR:
      SendMessageW(GetParent(janela), WM_CHAR, wParam, lParam);
      return 0;
  }
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  // Nothing may escape into the message loop that dispatched this message.
  try {
    // The window makes its own object (win::ObjetoDaJanela) and deletes it
    // at WM_NCDESTROY.
    std::unique_ptr<Display> aoCriar = mensagem == WM_NCCREATE ? std::make_unique<Display>() : nullptr;
    Display* display = win::ObjetoDaJanela(janela, mensagem, aoCriar.release());
    if (mensagem == WM_NCDESTROY) {
      std::unique_ptr<Display> fim(display);
    } else if (display != nullptr) {
      return Trata(*display, janela, mensagem, wParam, lParam);
    }
  } catch (...) {
    if (mensagem == WM_NCCREATE) return FALSE;
  }
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

}  // namespace

void RegistraDisplay(HINSTANCE modulo) {
  win::RegistraClasse({.nome = kClasseDisplay,
                       .procedimento = &Procedimento,
                       .modulo = modulo,
                       .cursor = LoadCursorW(nullptr, IDC_ARROW)});
}

bool MostraNoDisplay(HWND display, const ConteudoDisplay& conteudo) {
  Display* estado = DisplayDaJanela(display);
  if (estado == nullptr || estado->conteudo == conteudo) return false;
  const bool outrasLinhas = estado->conteudo.linhas != conteudo.linhas;
  estado->conteudo = conteudo;
  estado->piscaAceso = true;
  if (outrasLinhas) {
    const std::wstring texto = win::ParaJanela(conteudo.linhas[0] + "\r\n" + conteudo.linhas[1]);
    SetWindowTextW(display, texto.c_str());
  }
  InvalidateRect(display, nullptr, FALSE);
  return true;
}

void DefineDpiDoDisplay(HWND display, int dpi) {
  Display* estado = DisplayDaJanela(display);
  if (estado == nullptr || dpi <= 0) return;
  estado->dpi = dpi;
  RECT cliente{};
  GetClientRect(display, &cliente);
  estado->fonte = FonteQueCabe(cliente.right - 8, dpi);
  InvalidateRect(display, nullptr, FALSE);
}

void PiscaDisplay(HWND display) {
  Display* estado = DisplayDaJanela(display);
  if (estado == nullptr) return;
  estado->piscaAceso = !estado->piscaAceso;
  if (estado->conteudo.estiloCursor == device::kCursorPiscante) InvalidateRect(display, nullptr, FALSE);
}

}  // namespace kova::painel
