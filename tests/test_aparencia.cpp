// The main window's look and keyboard navigation, read back from the real
// windows through Win32.
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "AreaDeTrabalho.h"
#include "DesignPrincipal.h"
#include "Formulario.h"
#include "PastaDosTestes.h"
#include "TextoJanela.h"
#include "Utf8.h"

namespace {

RECT RetanguloNoPai(HWND janela) {
  RECT contorno;
  GetWindowRect(janela, &contorno);
  HWND pai = GetParent(janela);
  POINT origem{0, 0};
  if (GetWindowLongPtrW(pai, GWL_STYLE) & WS_CHILD) {
    // A group box: positions count from its outer corner.
    RECT contornoPai;
    GetWindowRect(pai, &contornoPai);
    origem = {contornoPai.left, contornoPai.top};
  } else {
    ClientToScreen(pai, &origem);
  }
  OffsetRect(&contorno, -origem.x, -origem.y);
  return contorno;
}

LOGFONTW FonteDe(HWND janela) {
  LOGFONTW fonte{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(janela, WM_GETFONT, 0, 0)), sizeof fonte, &fonte);
  return fonte;
}

struct Cores {
  COLORREF texto;
  COLORREF fundo;
  COLORREF pincel;
};

// Asks the parent for the colours the control paints with, as the control
// itself does before painting.
Cores CoresDe(HWND janela, UINT mensagem) {
  HDC dc = CreateCompatibleDC(nullptr);
  auto pincel = reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(janela), mensagem, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(janela)));
  LOGBRUSH logico{};
  GetObjectW(pincel, sizeof logico, &logico);
  Cores cores{GetTextColor(dc), GetBkColor(dc), logico.lbColor};
  DeleteDC(dc);
  return cores;
}

HCURSOR CursorSobre(HWND janela) {
  SetCursor(nullptr);
  SendMessageW(janela, WM_SETCURSOR, reinterpret_cast<WPARAM>(janela), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor();
}

SIZE TamanhoDoTexto(HWND janela) {
  HDC dc = GetDC(janela);
  HGDIOBJ antiga = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(janela, WM_GETFONT, 0, 0)));
  const std::wstring texto = win::TextoDaJanela(janela);
  SIZE tamanho{};
  GetTextExtentPoint32W(dc, texto.c_str(), static_cast<int>(texto.size()), &tamanho);
  SelectObject(dc, antiga);
  ReleaseDC(janela, dc);
  return tamanho;
}

// Names the component behind a window, for readable failures.
std::wstring Nome(HWND janela) {
  auto* componente = vcl::TControl::ObjetoDaJanela(janela);
  return componente != nullptr ? componente->Name() : L"(none)";
}

// Delivers what is waiting the way the program's message loop does: the
// dialog navigation first.
void Bombeia(HWND form) {
  MSG mensagem;
  while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
    if (mensagem.message == WM_TIMER) continue;
    if (IsDialogMessageW(form, &mensagem)) continue;
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
}

// A key pressed and released on the focused control, through the message loop.
void Tecla(HWND form, WPARAM tecla) {
  HWND foco = GetFocus();
  for (UINT mensagem : {WM_KEYDOWN, WM_KEYUP}) {
    MSG msg{foco, mensagem, tecla, mensagem == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001), 0, {}};
    vcl::Application->ProcessaMensagem(msg);
    Bombeia(form);
  }
}

// Shift+Tab as the keyboard gives it: real input to the foreground window.
// Another program may take the foreground meanwhile; then the keys are sent
// again. Returns false when they never arrived.
bool ShiftTab(HWND form) {
  for (int tentativa = 0; tentativa < 5; ++tentativa) {
    SetForegroundWindow(form);
    Bombeia(form);
    if (GetForegroundWindow() != form) continue;
    INPUT teclas[4]{};
    const WORD codigos[4] = {VK_SHIFT, VK_TAB, VK_TAB, VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
      teclas[i].type = INPUT_KEYBOARD;
      teclas[i].ki.wVk = codigos[i];
      teclas[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, teclas, sizeof(INPUT));
    // Input arrives through the system: wait for the last key, not for time.
    ULONGLONG limite = GetTickCount64() + 2000;
    while (GetTickCount64() < limite) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG mensagem;
      while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
        bool ultima = mensagem.message == WM_KEYUP && mensagem.wParam == VK_SHIFT;
        if (mensagem.message == WM_TIMER) continue;
        if (!IsDialogMessageW(form, &mensagem)) {
          TranslateMessage(&mensagem);
          DispatchMessageW(&mensagem);
        }
        if (ultima) {
          Bombeia(form);
          return true;
        }
      }
    }
  }
  return false;
}

bool ComEstilo(HWND janela, LONG_PTR estilo) { return (GetWindowLongPtrW(janela, GWL_STYLE) & estilo) == estilo; }

}  // namespace

using Aparencia = Formulario;

TEST_F(Aparencia, EveryComponentHasItsDesignedPlaceFontColoursAndCursor) {
  const COLORREF navy = RGB(0, 0, 128);
  const COLORREF campo = RGB(247, 255, 183);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF textoJanela = GetSysColor(COLOR_WINDOWTEXT);
  const HCURSOR mao = LoadCursorW(nullptr, IDC_HAND);

  for (const auto& linha : DesignComponentesPrincipal()) {
    SCOPED_TRACE(testing::Message() << std::string(linha.nome, linha.nome + wcslen(linha.nome)));
    HWND janela = form().Componente<vcl::TControl>(linha.nome)->Handle();
    HWND pai = linha.pai == nullptr ? form().Handle() : form().Componente<vcl::TControl>(linha.pai)->Handle();
    EXPECT_EQ(GetParent(janela), pai);

    RECT r = RetanguloNoPai(janela);
    EXPECT_EQ(r.top, linha.top);
    if (linha.tipo == vcl::TTipo::Label) {
      SIZE texto = TamanhoDoTexto(janela);
      EXPECT_EQ(r.right - r.left, texto.cx);
      EXPECT_EQ(r.bottom - r.top, texto.cy);
      if (linha.borda == vcl::TBorda::Direita)
        EXPECT_EQ(r.right, linha.left + linha.width) << "keeps its designed right edge";
      else
        EXPECT_EQ(r.left, linha.left);
    } else {
      EXPECT_EQ(r.left, linha.left);
      EXPECT_EQ(r.right - r.left, linha.width);
      EXPECT_EQ(r.bottom - r.top, linha.height);
    }

    LOGFONTW fonte = FonteDe(janela);
    EXPECT_STREQ(fonte.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(fonte.lfHeight, -11);
    EXPECT_EQ(fonte.lfWeight, linha.fonte == vcl::TEstiloFonte::Negrito ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(fonte.lfCharSet, DEFAULT_CHARSET);

    bool ehCampo = linha.tipo == vcl::TTipo::Edit || linha.tipo == vcl::TTipo::Memo;
    UINT mensagem = ehCampo ? WM_CTLCOLOREDIT : linha.tipo == vcl::TTipo::Button ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    Cores cores = CoresDe(janela, mensagem);
    EXPECT_EQ(cores.texto, ehCampo ? navy : textoJanela);
    EXPECT_EQ(cores.fundo, ehCampo ? campo : face);
    EXPECT_EQ(cores.pincel, ehCampo ? campo : face);

    HCURSOR esperado = linha.cursor == vcl::TCursor::Mao ? mao
                       : ehCampo                         ? LoadCursorW(nullptr, IDC_IBEAM)
                                                         : LoadCursorW(nullptr, IDC_ARROW);
    EXPECT_EQ(CursorSobre(janela), esperado);
  }
}

TEST_F(Aparencia, WindowHasItsSizeBorderButtonsAndIsCentred) {
  HWND janela = form().Handle();
  RECT contorno;
  GetWindowRect(janela, &contorno);
  EXPECT_EQ(contorno.right - contorno.left, 618);
  EXPECT_EQ(contorno.bottom - contorno.top, 547);
  EXPECT_TRUE(ComEstilo(janela, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX));
  EXPECT_FALSE(ComEstilo(janela, WS_MAXIMIZEBOX));
  EXPECT_EQ(form().Caption(), L"Exemplo de uso do micro-terminal KOVA Básico Lumarq");
  EXPECT_EQ(GetClassLongPtrW(janela, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));

  const RECT esperado = vcl::LugarNaArea(SIZE{618, 547}, win::AreaDeTrabalho(janela));
  EXPECT_EQ(contorno.left, esperado.left);
  EXPECT_EQ(contorno.top, esperado.top);

  // Centred in the work area when it fits; in each direction where it does
  // not, as large as the area and at its edge.
  struct Caso {
    RECT area;
    RECT janela;
  } casos[] = {
      {{0, 0, 1024, 768}, {203, 110, 821, 657}},
      {{0, 30, 1024, 768}, {203, 125, 821, 672}},  // a taskbar along the top
      {{-1280, 0, 0, 1024}, {-949, 238, -331, 785}},  // a screen left of the primary one
      {{0, 0, 640, 480}, {11, 0, 629, 480}},
      {{0, 0, 617, 546}, {0, 0, 617, 546}},
      {{0, 0, 619, 549}, {0, 1, 618, 548}},
  };
  for (const auto& caso : casos) {
    const RECT lugar = vcl::LugarNaArea(SIZE{618, 547}, caso.area);
    EXPECT_TRUE(EqualRect(&lugar, &caso.janela))
        << caso.area.left << "," << caso.area.top << " " << caso.area.right - caso.area.left << "x"
        << caso.area.bottom - caso.area.top << ": " << lugar.left << "," << lugar.top << " " << lugar.right - lugar.left
        << "x" << lugar.bottom - lugar.top;
  }

  // The components fit the client area: no scroll bars at the designed size.
  EXPECT_EQ(form().Extensao().cx, 593);
  EXPECT_EQ(form().Extensao().cy, 505);
  EXPECT_FALSE(ComEstilo(janela, WS_HSCROLL));
  EXPECT_FALSE(ComEstilo(janela, WS_VSCROLL));
}

// The Tab key's stops with the start values, in order.
std::vector<vcl::TControl*> ParadasDeTab(TfrmPrincipal& f) {
  return {
      f.btnIniciaComunicacao, f.btnEncerraComunicacao, f.rdbVT100STX, f.btnStatus, f.txtMensagem,
      f.btnEscreveDisplay, f.btnLimpaDisplay, f.btnLerTeclado, f.txtIdTerminal, f.btnLerLeitor,
      f.txtLinha, f.txtColuna, f.btnPosicionaCursor, f.rdbNormal, f.mmoMensagem,
      f.btnLimpar, f.txtTexto, f.rdbSerial1, f.btnEnviar, f.btnSair};
}

TEST_F(Aparencia, TabVisitsTheStopsInOrderAndRadioPairsOnlyAtTheirCheckedButton) {
  auto& f = form();
  std::vector<vcl::TControl*> comInicio = ParadasDeTab(f);
  auto comEsc = comInicio;
  comEsc[2] = f.rdbVT100ESC;

  ASSERT_EQ(GetFocus(), f.btnIniciaComunicacao->Handle()) << Nome(GetFocus());
  for (const auto* sequencia : {&comInicio, &comEsc}) {
    if (sequencia == &comEsc) {
      Marca(f.rdbVT100ESC);
      SetFocus(f.btnIniciaComunicacao->Handle());
    }
    for (size_t i = 1; i <= sequencia->size(); ++i) {
      Tecla(f.Handle(), VK_TAB);
      HWND esperado = (*sequencia)[i % sequencia->size()]->Handle();
      ASSERT_EQ(GetFocus(), esperado) << "Tab " << i << ": at " << Nome(GetFocus()) << ", expected " << Nome(esperado);
    }
  }
  EXPECT_EQ(f.mmoMensagem->Text(), "") << "Tab moves on from the log, it does not type into it";
}

TEST_F(Aparencia, ShiftTabVisitsTheStopsBackwards) {
  auto& f = form();
  std::vector<vcl::TControl*> paradas = ParadasDeTab(f);
  ASSERT_EQ(GetFocus(), f.btnIniciaComunicacao->Handle());
  for (size_t i = 1; i <= paradas.size(); ++i) {
    ASSERT_TRUE(ShiftTab(f.Handle())) << "the keys did not arrive";
    HWND esperado = paradas[(paradas.size() - i) % paradas.size()]->Handle();
    ASSERT_EQ(GetFocus(), esperado) << "Shift+Tab " << i << ": at " << Nome(GetFocus()) << ", expected "
                                    << Nome(esperado);
  }
}

TEST_F(Aparencia, ArrowsInARadioPairCheckThePartnerAndMoveTheTabStop) {
  auto& f = form();
  SetFocus(f.rdbVT100STX->Handle());
  Tecla(f.Handle(), VK_UP);
  EXPECT_EQ(GetFocus(), f.rdbVT100ESC->Handle()) << Nome(GetFocus());
  EXPECT_TRUE(f.rdbVT100ESC->Checked());
  EXPECT_FALSE(f.rdbVT100STX->Checked());
  EXPECT_TRUE(ComEstilo(f.rdbVT100ESC->Handle(), WS_TABSTOP));
  EXPECT_FALSE(ComEstilo(f.rdbVT100STX->Handle(), WS_TABSTOP));

  SetFocus(f.rdbNormal->Handle());
  Tecla(f.Handle(), VK_DOWN);
  EXPECT_EQ(GetFocus(), f.rdbPiscante->Handle()) << Nome(GetFocus());
  EXPECT_TRUE(f.rdbPiscante->Checked());
  EXPECT_FALSE(f.rdbNormal->Checked());
  EXPECT_TRUE(f.rdbVT100ESC->Checked()) << "each pair is alone in its group box";
}

TEST_F(Aparencia, EnterAtStartPressesIniciarComunicacao) {
  Tecla(form().Handle(), VK_RETURN);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_IniciaComunicacao), 1);
}

TEST_F(Aparencia, EnterOrSpacePressTheFocusedButtonAndEscMeansNothing) {
  auto& f = form();
  for (WPARAM tecla : {VK_RETURN, VK_SPACE}) {
    f.mmoMensagem->AppendLine("linha");
    SetFocus(f.btnLimpar->Handle());
    Tecla(f.Handle(), tecla);
    EXPECT_EQ(f.mmoMensagem->Text(), "") << "key " << tecla;
  }

  // Esc anywhere, the log included, closes nothing and presses nothing.
  for (vcl::TControl* lugar : {static_cast<vcl::TControl*>(f.btnIniciaComunicacao), static_cast<vcl::TControl*>(f.txtTexto),
                               static_cast<vcl::TControl*>(f.mmoMensagem)}) {
    SetFocus(lugar->Handle());
    Tecla(f.Handle(), VK_ESCAPE);
    EXPECT_EQ(GetFocus(), lugar->Handle()) << Nome(GetFocus());
  }
  for (const auto& linha : DesignComponentesPrincipal())
    EXPECT_TRUE(IsWindowVisible(f.Componente<vcl::TControl>(linha.nome)->Handle())) << linha.nome;
  EXPECT_TRUE(IsWindowVisible(f.Handle()));
  EXPECT_FALSE(TerminouAplicacao());
  EXPECT_TRUE(sim::Chamadas().empty());
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Aparencia, LogAlwaysShowsItsVerticalScrollBarAndWrapsLongLines) {
  auto& log = *form().mmoMensagem;
  auto barraVisivel = [&] {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    return GetScrollBarInfo(log.Handle(), OBJID_VSCROLL, &info) && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  };
  EXPECT_TRUE(barraVisivel()) << "empty";
  for (int i = 0; i < 40; ++i) log.AppendLine("linha " + std::to_string(i));
  EXPECT_TRUE(barraVisivel()) << "longer than the view";
  log.Clear();
  EXPECT_TRUE(barraVisivel()) << "emptied again";
  log.AppendLine("curta");
  EXPECT_TRUE(barraVisivel()) << "one short line";
  EXPECT_FALSE(ComEstilo(log.Handle(), WS_HSCROLL));

  log.Clear();
  log.AppendText(std::string(200, 'x'));
  EXPECT_GT(SendMessageW(log.Handle(), EM_GETLINECOUNT, 0, 0), 1) << "a long line wraps";
  EXPECT_EQ(log.Text(), std::string(200, 'x')) << "wrapping adds nothing to the text";
}

TEST_F(Aparencia, SmallWindowScrollsItsContentAndALargerOneMovesNothing) {
  HWND janela = form().Handle();
  auto retangulos = [&] {
    std::vector<RECT> todos;
    for (const auto& linha : DesignComponentesPrincipal())
      todos.push_back(RetanguloNoPai(form().Componente<vcl::TControl>(linha.nome)->Handle()));
    return todos;
  };
  auto mesmos = [](const std::vector<RECT>& a, const std::vector<RECT>& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!EqualRect(&a[i], &b[i])) return false;
    return true;
  };
  const auto noInicio = retangulos();
  RECT contorno;
  GetWindowRect(janela, &contorno);

  SetWindowPos(janela, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  Bombeia(janela);
  EXPECT_FALSE(ComEstilo(janela, WS_HSCROLL));
  EXPECT_FALSE(ComEstilo(janela, WS_VSCROLL));
  EXPECT_TRUE(mesmos(retangulos(), noInicio)) << "enlarging moves nothing";

  SetWindowPos(janela, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  Bombeia(janela);
  EXPECT_TRUE(ComEstilo(janela, WS_HSCROLL));
  EXPECT_TRUE(ComEstilo(janela, WS_VSCROLL));
  EXPECT_TRUE(mesmos(retangulos(), noInicio)) << "shrinking moves nothing until scrolled";

  // Scrolled to the far corner, btnSair's corner meets the client area's.
  SendMessageW(janela, WM_HSCROLL, SB_BOTTOM, 0);
  SendMessageW(janela, WM_VSCROLL, SB_BOTTOM, 0);
  Bombeia(janela);
  RECT area, sair;
  GetClientRect(janela, &area);
  GetWindowRect(form().btnSair->Handle(), &sair);
  MapWindowPoints(nullptr, janela, reinterpret_cast<POINT*>(&sair), 2);
  EXPECT_EQ(sair.right, area.right - (593 - 592));
  EXPECT_EQ(sair.bottom, area.bottom);
  EXPECT_EQ(form().Rolagem().x, 593 - area.right);
  EXPECT_EQ(form().Rolagem().y, 505 - area.bottom);
  SendMessageW(janela, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(form().Rolagem().y, 0);
  SendMessageW(janela, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(form().Rolagem().y, 8);

  // Large enough again: the bars go and everything is back in its place.
  SetWindowPos(janela, nullptr, 0, 0, contorno.right - contorno.left, contorno.bottom - contorno.top,
               SWP_NOMOVE | SWP_NOZORDER);
  Bombeia(janela);
  EXPECT_FALSE(ComEstilo(janela, WS_HSCROLL));
  EXPECT_FALSE(ComEstilo(janela, WS_VSCROLL));
  EXPECT_EQ(form().Rolagem().x, 0);
  EXPECT_EQ(form().Rolagem().y, 0);
  EXPECT_TRUE(mesmos(retangulos(), noInicio));
}

// The screens and display scalings the panel's placing is tried on, with a
// taskbar 40 pixels tall at 96 pixels per inch: the window, scaled, is never
// shown beyond the work area. Where it is taller, it takes the area's height
// (and scrolls); where it fits, it keeps its size, centred.
TEST(LugarDaJanela, InsideTheWorkAreaOnEveryScreenAndScale) {
  struct Caso {
    int largura, altura, dpi;
    LONG alturaJanela;  // the window's outer height there
  };
  const Caso casos[] = {
      {1366, 768, 96, 547},   {1366, 768, 120, 684},  {1366, 768, 144, 708},  {1366, 768, 192, 688},
      {1600, 1200, 96, 547},  {1600, 1200, 120, 684}, {1600, 1200, 144, 821}, {1600, 1200, 192, 1094},
      {1920, 1080, 96, 547},  {1920, 1080, 120, 684}, {1920, 1080, 144, 821}, {1920, 1080, 192, 1000},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.largura) + "x" + std::to_string(caso.altura) + " at " +
                 std::to_string(caso.dpi * 100 / 96) + "%");
    const auto escala = [&caso](int valor) { return MulDiv(valor, caso.dpi, 96); };
    const RECT area{0, 0, caso.largura, caso.altura - escala(40)};
    const SIZE design{escala(618), escala(547)};
    const RECT lugar = vcl::LugarNaArea(design, area);
    EXPECT_EQ(lugar.right - lugar.left, design.cx) << "every screen here is wide enough";
    EXPECT_EQ(lugar.bottom - lugar.top, caso.alturaJanela);
    EXPECT_GE(lugar.left, area.left);
    EXPECT_GE(lugar.top, area.top);
    EXPECT_LE(lugar.right, area.right);
    EXPECT_LE(lugar.bottom, area.bottom);
    EXPECT_LE(std::abs((lugar.left - area.left) - (area.right - lugar.right)), 1) << "centred across";
    EXPECT_LE(std::abs((lugar.top - area.top) - (area.bottom - lugar.bottom)), 1) << "centred down";
  }
}

// The real window put in work areas smaller than it: it lies inside each,
// shows the scroll bars it has whenever it is smaller than its content, and
// scrolled to its far corner shows its bottom row (Sair and the reader
// buttons) whole. Back in a work area with room, it has its design size and
// no bars.
TEST_F(Aparencia, AWindowTallerThanTheWorkAreaTakesItsSizeAndScrollsToItsBottomRow) {
  HWND janela = form().Handle();
  struct Caso {
    const char* nome;
    RECT area;
    SIZE janela;
    bool barraVertical, barraHorizontal;
  } casos[] = {
      {"too short", {100, 50, 1000, 450}, {618, 400}, true, false},  // the vertical bar leaves room across
      {"too short and narrow", {20, 20, 520, 320}, {500, 300}, true, true},
      // The horizontal bar takes the height that the content needs.
      {"too narrow", {0, 0, 500, 700}, {500, 547}, true, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    form().ColocaNaArea(caso.area);
    Bombeia(janela);
    RECT contorno, dentro;
    GetWindowRect(janela, &contorno);
    EXPECT_EQ(contorno.right - contorno.left, caso.janela.cx);
    EXPECT_EQ(contorno.bottom - contorno.top, caso.janela.cy);
    EXPECT_TRUE(IntersectRect(&dentro, &contorno, &caso.area) && EqualRect(&dentro, &contorno));
    EXPECT_EQ(ComEstilo(janela, WS_VSCROLL), caso.barraVertical);
    EXPECT_EQ(ComEstilo(janela, WS_HSCROLL), caso.barraHorizontal);

    SendMessageW(janela, WM_HSCROLL, SB_BOTTOM, 0);
    SendMessageW(janela, WM_VSCROLL, SB_BOTTOM, 0);
    Bombeia(janela);
    RECT area;
    GetClientRect(janela, &area);
    for (vcl::TControl* controle : {static_cast<vcl::TControl*>(form().btnSair),
                                    static_cast<vcl::TControl*>(form().btnLerLeitor)}) {
      RECT lugar, visivel;
      GetWindowRect(controle->Handle(), &lugar);
      MapWindowPoints(nullptr, janela, reinterpret_cast<POINT*>(&lugar), 2);
      EXPECT_TRUE(IntersectRect(&visivel, &area, &lugar) && EqualRect(&visivel, &lugar)) << Nome(controle->Handle());
    }
    SendMessageW(janela, WM_HSCROLL, SB_TOP, 0);
    SendMessageW(janela, WM_VSCROLL, SB_TOP, 0);
  }

  form().ColocaNaArea(RECT{0, 0, 1024, 768});
  Bombeia(janela);
  RECT contorno;
  GetWindowRect(janela, &contorno);
  EXPECT_EQ(contorno.right - contorno.left, 618);
  EXPECT_EQ(contorno.bottom - contorno.top, 547);
  EXPECT_FALSE(ComEstilo(janela, WS_HSCROLL));
  EXPECT_FALSE(ComEstilo(janela, WS_VSCROLL));
}

TEST_F(Aparencia, TabScrollsAShrunkWindowToTheControlItReaches) {
  HWND janela = form().Handle();
  SetWindowPos(janela, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  Bombeia(janela);
  for (size_t i = 0; i < ParadasDeTab(form()).size(); ++i) {
    Tecla(janela, VK_TAB);
    HWND foco = GetFocus();
    RECT area, controle;
    GetClientRect(janela, &area);
    GetWindowRect(foco, &controle);
    MapWindowPoints(nullptr, janela, reinterpret_cast<POINT*>(&controle), 2);
    RECT visivel;
    EXPECT_TRUE(IntersectRect(&visivel, &area, &controle) && EqualRect(&visivel, &controle))
        << Nome(foco) << " is out of view after Tab";
  }
}

TEST_F(Aparencia, OneTaskbarEntryWithTheApplicationTitle) {
  EXPECT_EQ(vcl::TituloDoPrograma(L"C:\\Programas\\TERMINAL.EXE"), L"Terminal");

  // The entry is the application's window: unowned, visible, captioned with
  // the title. The main window is owned by it, so it gets no entry of its own.
  HWND aplicacao = vcl::Application->Handle();
  EXPECT_EQ(win::TextoDaJanela(aplicacao), vcl::Application->Title());
  EXPECT_EQ(vcl::Application->Title(), vcl::TituloDoPrograma(L"test_aparencia.exe"));
  EXPECT_TRUE(IsWindowVisible(aplicacao));
  EXPECT_EQ(GetWindow(aplicacao, GW_OWNER), nullptr);
  EXPECT_FALSE(GetWindowLongPtrW(aplicacao, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindow(form().Handle(), GW_OWNER), aplicacao);
  EXPECT_FALSE(GetWindowLongPtrW(form().Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

TEST_F(Aparencia, MinimiseBoxLeavesOnlyTheTaskbarEntryAndRestoringBringsTheWindowBack) {
  HWND aplicacao = vcl::Application->Handle();
  SetFocus(form().txtTexto->Handle());
  SendMessageW(form().Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Bombeia(form().Handle());
  EXPECT_TRUE(IsIconic(aplicacao));
  EXPECT_FALSE(IsWindowVisible(form().Handle()));

  // What the taskbar sends when its entry is clicked.
  SendMessageW(aplicacao, WM_SYSCOMMAND, SC_RESTORE, 0);
  Bombeia(form().Handle());
  EXPECT_FALSE(IsIconic(aplicacao));
  EXPECT_TRUE(IsWindowVisible(form().Handle()));
  EXPECT_FALSE(IsIconic(form().Handle()));
  EXPECT_EQ(GetForegroundWindow(), form().Handle());
  EXPECT_EQ(GetFocus(), form().txtTexto->Handle()) << Nome(GetFocus());

  // Activating the entry while the window is up hands the activation to it.
  SetForegroundWindow(aplicacao);
  Bombeia(form().Handle());
  EXPECT_EQ(GetForegroundWindow(), form().Handle());
}

// KovaBasico.exe beside the tests, loaded for its resources only.
// The resources of a program beside the tests (KovaBasico.exe unless named).
HMODULE RecursosDoPrograma(const wchar_t* nome = L"KovaBasico.exe") {
  return LoadLibraryExW((teste::PastaDosTestes() + nome).c_str(), nullptr,
                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

// A program's manifest (RT_MANIFEST 1) with its blanks and line ends taken
// out; empty when it has none.
std::string ManifestoSemEspacos(const wchar_t* nome) {
  const HMODULE modulo = RecursosDoPrograma(nome);
  if (modulo == nullptr) return {};
  std::string semEspacos;
  if (HRSRC recurso = FindResourceW(modulo, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const std::string manifesto(static_cast<const char*>(LockResource(LoadResource(modulo, recurso))),
                                SizeofResource(modulo, recurso));
    for (const char c : manifesto)
      if (c != ' ' && c != '\r' && c != '\n') semEspacos += c;
  }
  FreeLibrary(modulo);
  return semEspacos;
}

constexpr const char* kComoInvocador =
    "<trustInfoxmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>"
    "<requestedExecutionLevellevel=\"asInvoker\"uiAccess=\"false\"/>";

TEST(Icone, ProgramCarriesMainiconOf32By32In16Colours) {
  const HMODULE modulo = RecursosDoPrograma();
  ASSERT_NE(modulo, nullptr) << "KovaBasico.exe beside the tests";
  HRSRC recurso = FindResourceW(modulo, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(recurso, nullptr);
  const auto* grupo = static_cast<const BYTE*>(LockResource(LoadResource(modulo, recurso)));
  // GRPICONDIR: reserved, type 1, count; then one 14-byte entry per image.
  EXPECT_EQ(grupo[2] | (grupo[3] << 8), 1);
  EXPECT_EQ(grupo[4] | (grupo[5] << 8), 1);
  const BYTE* imagem = grupo + 6;
  EXPECT_EQ(imagem[0], 32);  // width
  EXPECT_EQ(imagem[1], 32);  // height
  EXPECT_EQ(imagem[2], 16);  // colours
  EXPECT_EQ(imagem[6] | (imagem[7] << 8), 4);  // bits per pixel
  FreeLibrary(modulo);
}

// The program's manifest: common controls 6, system DPI aware, and run as
// the user who starts it (never elevated, its writes never virtualised).
// The program starts with it under every test that starts the program.
TEST(Manifesto, ProgramRunsAsItsInvokerWithCommonControls6AndSystemDpiAwareness) {
  const std::string semEspacos = ManifestoSemEspacos(L"KovaBasico.exe");
  ASSERT_FALSE(semEspacos.empty()) << "KovaBasico.exe beside the tests, with its manifest";
  for (const char* parte : {kComoInvocador, "name=\"Microsoft.Windows.Common-Controls\"version=\"6.0.0.0\"",
                            ">system</dpiAwareness>"})
    EXPECT_NE(semEspacos.find(parte), std::string::npos) << parte;
}

// The console tools too: a 32-bit program without the manifest has its
// writes under Program Files virtualised (a JUnit file, a report).
TEST(Manifesto, TheConsoleToolsRunAsTheirInvoker) {
  for (const wchar_t* programa : {L"KovaReproduz.exe", L"KovaSim.exe"}) {
    SCOPED_TRACE(win::ParaUtf8(programa));
    EXPECT_NE(ManifestoSemEspacos(programa).find(kComoInvocador), std::string::npos);
  }
}
