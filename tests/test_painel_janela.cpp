// The panel's window: a tool window of the program's, standing beside it on
// the screen, its controls laid out whole at every scale, its fonts at its
// DPI and at a new one, its compact and full forms.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlesPainel.h"
#include "DesignPainel.h"
#include "FonteDaMensagem.h"
#include "PainelDoTeste.h"
#include "SimControl.h"
#include "Tela.h"
#include "TextoJanela.h"

namespace {

namespace painel = kova::painel;
using sim::FechaPainel;
using sim::MostraPainel;
using teste::AreaDeTrabalho;
using teste::JanelaDoPrograma;
using teste::Painel;
using teste::PainelPedidoNoAmbiente;
using teste::Retangulo;

TEST_F(Painel, ToolWindowOfTheProgramsWindowWithoutATaskbarEntryOfItsOwn) {
  EXPECT_TRUE(IsWindowVisible(painel_));
  EXPECT_EQ(GetWindow(painel_, GW_OWNER), programa_.Handle());
  EXPECT_TRUE(GetWindowLongPtrW(painel_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(win::TextoDaJanela(painel_), L"Painel do terminal virtual KOVA");
}

// Every child of the full panel lies whole inside its client area and none
// covers another (a group box holds its controls), at 100 % and scaled as
// the panel scales its design for 125 %, 150 % and 200 %.
TEST_F(Painel, EveryControlFitsTheWindowWithoutCoveringAnotherAtEveryScale) {
  if (win::DpiDaTela() != win::kDpiDoDesign) GTEST_SKIP() << "the design's pixels are read at 100 %";
  struct Filho {
    int id;
    RECT lugar;  // in the panel's client area
  };
  std::vector<Filho> filhos;
  for (HWND filho = GetWindow(painel_, GW_CHILD); filho != nullptr; filho = GetWindow(filho, GW_HWNDNEXT)) {
    wchar_t classe[16] = {};
    GetClassNameW(filho, classe, 16);
    const bool grupo = std::wstring(classe) == L"Button" && (GetWindowLongW(filho, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    if (grupo || !IsWindowVisible(filho)) continue;
    RECT lugar = Retangulo(filho);
    MapWindowPoints(nullptr, painel_, reinterpret_cast<POINT*>(&lugar), 2);
    filhos.push_back({GetDlgCtrlID(filho), lugar});
  }
  ASSERT_GT(filhos.size(), 50u);
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(std::to_string(dpi * 100 / 96) + "%");
    auto escala = [dpi](const RECT& r) {
      return RECT{MulDiv(r.left, dpi, 96), MulDiv(r.top, dpi, 96), MulDiv(r.left, dpi, 96) + MulDiv(r.right - r.left, dpi, 96),
                  MulDiv(r.top, dpi, 96) + MulDiv(r.bottom - r.top, dpi, 96)};
    };
    const RECT cliente{0, 0, MulDiv(painel::kLarguraCliente, dpi, 96), MulDiv(painel::kAlturaCliente, dpi, 96)};
    for (std::size_t i = 0; i < filhos.size(); ++i) {
      const RECT a = escala(filhos[i].lugar);
      RECT dentro{};
      IntersectRect(&dentro, &a, &cliente);
      EXPECT_TRUE(EqualRect(&dentro, &a)) << "control " << filhos[i].id << " leaves the window";
      for (std::size_t j = i + 1; j < filhos.size(); ++j) {
        const RECT b = escala(filhos[j].lugar);
        RECT comum{};
        EXPECT_FALSE(IntersectRect(&comum, &a, &b)) << "controls " << filhos[i].id << " and " << filhos[j].id << " overlap";
      }
    }
  }
}

// The font a child of the panel was given.
LOGFONTW FonteDe(HWND janela) {
  LOGFONTW fonte{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(janela, WM_GETFONT, 0, 0)), sizeof fonte, &fonte);
  return fonte;
}

// Its labels, buttons, fields and selectors in the system's message font
// (the one a dialog has), drawn at every size, at the panel's DPI; the
// ports and the trace in a fixed-pitch face.
TEST_F(Painel, ItsTextsAreInTheSystemsMessageFontAtItsDpiAndThePortsInAFixedPitchOne) {
  const int dpi = win::DpiDaJanela(painel_);
  const LOGFONTW mensagem = win::MedidasDaFonteDaMensagem(dpi);
  ASSERT_NE(mensagem.lfFaceName[0], L'\0');
  for (const int id : {int{painel::kCursor}, int{painel::kLer}, int{painel::kPresente}, int{painel::kCcd},
                       int{painel::kTerminal}, painel::kTecla + '5'}) {
    const LOGFONTW fonte = FonteDe(Item(id));
    EXPECT_STREQ(fonte.lfFaceName, mensagem.lfFaceName) << id;
    EXPECT_EQ(fonte.lfHeight, mensagem.lfHeight) << id << ": every caption fits at the message font's own size";
  }
  for (const int id : {int{painel::kSerial1}, int{painel::kChamadas}}) {
    const LOGFONTW fonte = FonteDe(Item(id));
    EXPECT_STREQ(fonte.lfFaceName, L"Courier New") << id;
    EXPECT_EQ(fonte.lfHeight, MulDiv(-12, dpi, win::kDpiDoDesign)) << id;
  }
}

// Moved to a screen of another DPI in a program aware of each screen's
// (the system's WM_DPICHANGED, sent here by hand): the panel takes the
// rectangle the system suggests, its fonts and its controls scaled to the
// new DPI, and back. (The suggestion here stays on the test's small screen,
// which a window with a caption never outgrows.)
TEST_F(Painel, AtANewDpiItTakesTheSuggestedRectangleAndItsFontsAndControlsScale) {
  const int antes = win::DpiDaJanela(painel_);
  const RECT original = Retangulo(painel_);
  const RECT area = AreaDeTrabalho();
  for (const int dpi : {antes * 3 / 2, antes * 2, antes}) {
    SCOPED_TRACE(dpi);
    const RECT sugerido{area.left + 10, area.top + 10,
                        area.left + 10 + std::min<int>(MulDiv(original.right - original.left, dpi, antes), area.right - area.left - 20),
                        area.top + 10 + std::min<int>(MulDiv(original.bottom - original.top, dpi, antes), area.bottom - area.top - 20)};
    SendMessageW(painel_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&sugerido));
    const RECT agora = Retangulo(painel_);
    EXPECT_TRUE(EqualRect(&agora, &sugerido));
    const LOGFONTW mensagem = win::MedidasDaFonteDaMensagem(dpi);
    for (const int id : {int{painel::kCursor}, int{painel::kLer}, painel::kTecla + '5'}) {
      const LOGFONTW fonte = FonteDe(Item(id));
      EXPECT_STREQ(fonte.lfFaceName, mensagem.lfFaceName) << id;
      EXPECT_EQ(fonte.lfHeight, mensagem.lfHeight) << id;
    }
    EXPECT_EQ(FonteDe(Item(painel::kSerial1)).lfHeight, MulDiv(-12, dpi, win::kDpiDoDesign));
    RECT ler = Retangulo(Item(painel::kLer));
    MapWindowPoints(nullptr, painel_, reinterpret_cast<POINT*>(&ler), 2);
    EXPECT_EQ(ler.left, MulDiv(252, dpi, win::kDpiDoDesign));
    EXPECT_EQ(ler.right - ler.left, MulDiv(60, dpi, win::kDpiDoDesign));
    EXPECT_EQ(ler.bottom - ler.top, MulDiv(26, dpi, win::kDpiDoDesign));
  }
}

// The form's button hides what lies below the reader and shows it again.
TEST_F(PainelPedidoNoAmbiente, FormButtonSwitchesBetweenCompactAndFull) {
  JanelaDoPrograma programa(40, 40, 300, 300);
  const HWND janela = sim::MostraPainel();
  auto alturaCliente = [janela] {
    RECT cliente{};
    GetClientRect(janela, &cliente);
    return cliente.bottom;
  };
  auto clica = [janela] { SendMessageW(GetDlgItem(janela, painel::kForma), BM_CLICK, 0, 0); };
  EXPECT_EQ(win::TextoDaJanela(GetDlgItem(janela, painel::kForma)), L"Compacto");
  EXPECT_EQ(alturaCliente(), MulDiv(painel::kAlturaCliente, win::DpiDaTela(), win::kDpiDoDesign));

  clica();
  EXPECT_EQ(win::TextoDaJanela(GetDlgItem(janela, painel::kForma)), L"Completo");
  EXPECT_EQ(alturaCliente(), MulDiv(painel::kAlturaClienteCompacta, win::DpiDaTela(), win::kDpiDoDesign));
  for (int id : {painel::kChamadas, painel::kSalvar, painel::kSerial1, painel::kPresente})
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(janela, id))) << id;
  for (int id : {int{painel::kDisplay}, int{painel::kLer}, painel::kTecla + '5', int{painel::kEnviarCcd}, int{painel::kEstadoLeitor}})
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(janela, id))) << id;
  EXPECT_GT(Retangulo(GetDlgItem(janela, painel::kLer)).top, Retangulo(GetDlgItem(janela, painel::kTecla + 'D')).bottom)
      << "the reader below the keypad";

  clica();
  EXPECT_EQ(alturaCliente(), MulDiv(painel::kAlturaCliente, win::DpiDaTela(), win::kDpiDoDesign));
  for (int id : {painel::kChamadas, painel::kSalvar, painel::kSerial1, painel::kPresente})
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(janela, id))) << id;
}

// A screen too narrow for the panel on either side of the program's centred
// window, wide enough for both: the window moves aside, keeping its size,
// and the panel stands beside it.
TEST_F(PainelPedidoNoAmbiente, WithoutRoomOnEitherSideTheWindowMovesAsideAndThePanelStandsBesideIt) {
  const RECT area = AreaDeTrabalho();
  const LONG larguraDoPainel = Retangulo(sim::MostraPainel()).right - Retangulo(sim::MostraPainel()).left;
  sim::FechaPainel();
  const LONG largura = area.right - area.left - larguraDoPainel - 8 - 20;
  const LONG left = area.left + (area.right - area.left - largura) / 2;
  JanelaDoPrograma programa(left, area.top + 20, largura, 300);
  const RECT antes = programa.Retangulo();

  const RECT ret = Retangulo(sim::MostraPainel());
  const RECT depois = programa.Retangulo();
  EXPECT_NE(depois.left, antes.left) << "the window moved aside";
  EXPECT_EQ(depois.right - depois.left, antes.right - antes.left);
  EXPECT_EQ(depois.bottom - depois.top, antes.bottom - antes.top);
  EXPECT_EQ(depois.top, antes.top);
  RECT sobreposicao{};
  EXPECT_FALSE(IntersectRect(&sobreposicao, &ret, &depois)) << "the panel covers nothing of the window";
  EXPECT_GE(ret.left, area.left);
  EXPECT_LE(ret.right, area.right);
  EXPECT_GE(depois.left, area.left);
  EXPECT_LE(depois.right, area.right);
}

TEST_F(PainelPedidoNoAmbiente, WithoutRoomOnTheRightItStaysOnScreen) {
  const RECT area = AreaDeTrabalho();
  struct Caso {
    int left, largura;
  };
  const Caso casos[] = {
      {area.right - 400, 400},          // room on the left
      {area.left + 10, area.right - area.left - 20},  // no room on either side
  };
  for (const auto& caso : casos) {
    JanelaDoPrograma programa(caso.left, area.top + 20, caso.largura, 300);
    const RECT ret = Retangulo(MostraPainel());
    EXPECT_GE(ret.left, area.left);
    EXPECT_GE(ret.top, area.top);
    EXPECT_LE(ret.right, area.right);
    EXPECT_LE(ret.bottom, area.bottom);
    if (caso.largura == 400) {
      EXPECT_LE(ret.right, programa.Retangulo().left);
    }
    FechaPainel();
  }
}

}  // namespace
