// The main window at start and its message log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "DesignPrincipal.h"
#include "Formulario.h"
#include "TextoJanela.h"

using Janela = Formulario;

TEST_F(Janela, StartsWithEveryComponentAtItsInitialValue) {
  struct Inicial {
    vcl::TControl* componente;
    const wchar_t* texto;
  } iniciais[] = {
      {form().GroupBox1, L" Dados do Kova Básico "},
      {form().btnIniciaComunicacao, L"Iniciar Comunicação"},
      {form().btnEncerraComunicacao, L"Encerrar Comunicação"},
      {form().GroupBox2, L" Protocolo "},
      {form().rdbVT100ESC, L"VT-100 (ESC)"},
      {form().rdbVT100STX, L"VT-100 (STX/ETX)"},
      {form().GroupBox3, L" Mensagens "},
      {form().mmoMensagem, L""},
      {form().btnStatus, L"Verificar Dados Terminal"},
      {form().Label3, L"Mensagem para o Display:"},
      {form().txtMensagem, L"TESTE DE DISPLAY"},
      {form().btnEscreveDisplay, L"Escrever Display"},
      {form().btnLimpaDisplay, L"Limpar Display"},
      {form().btnLerTeclado, L"Ativar Leitura Teclado/CCD"},
      {form().btnLimpar, L"Limpar"},
      {form().GroupBox4, L" Envia Texto para Serial "},
      {form().txtTexto, L"KOVA Basico Lumarq"},
      {form().Label4, L"Mensagem:"},
      {form().rdbSerial1, L"serial 1"},
      {form().rdbSerial2, L"serial 2"},
      {form().btnEnviar, L"Enviar"},
      {form().Label5, L"Número Kova Básico:"},
      {form().txtIdTerminal, L"0"},
      {form().btnLerLeitor, L"Ativar Leitura Código Barras/CMC-7"},
      {form().GroupBox5, L" Cursor "},
      {form().Label1, L"Linha:"},
      {form().txtLinha, L"2"},
      {form().Label2, L"x  Coluna:"},
      {form().txtColuna, L"0"},
      {form().btnPosicionaCursor, L"Posicionar"},
      {form().rdbNormal, L"Normal"},
      {form().rdbPiscante, L"Piscante"},
      {form().btnSair, L"Sair"},
  };
  for (const auto& inicial : iniciais) {
    EXPECT_EQ(inicial.componente->Caption(), inicial.texto) << inicial.componente->Name();
    EXPECT_TRUE(IsWindowVisible(inicial.componente->Handle()));
    EXPECT_TRUE(IsWindowEnabled(inicial.componente->Handle()));
  }

  EXPECT_FALSE(form().rdbVT100ESC->Checked());
  EXPECT_TRUE(form().rdbVT100STX->Checked());
  EXPECT_TRUE(form().rdbNormal->Checked());
  EXPECT_FALSE(form().rdbPiscante->Checked());
  EXPECT_TRUE(form().rdbSerial1->Checked());
  EXPECT_FALSE(form().rdbSerial2->Checked());

  EXPECT_EQ(form().Caption(), L"Exemplo de uso do micro-terminal KOVA Básico Lumarq");
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Timer1->Interval(), 100u);
  EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::Timer1Timer));
  EXPECT_EQ(form().Timer1->Tag, 0);
  EXPECT_FALSE(form().Timer1->Ativo());

  EXPECT_TRUE(BufferResposta.empty());
  EXPECT_FALSE(ModoTeclado);
  EXPECT_TRUE(sim::Chamadas().empty()) << "no library call before a button is pressed";
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Janela, ComponentsLieInTheirDesignedParents) {
  for (const auto& linha : std::span(DesignComponentesPrincipal())) {
    HWND janela = form().Componente<vcl::TControl>(linha.nome)->Handle();
    HWND pai = linha.pai == nullptr ? form().Handle() : form().Componente<vcl::TControl>(linha.pai)->Handle();
    EXPECT_EQ(GetParent(janela), pai) << linha.nome;
  }
}

TEST_F(Janela, AppendLineFollowsTheLogRule) {
  auto& log = *form().mmoMensagem;
  log.AppendLine("AB");
  EXPECT_EQ(log.Text(), "AB\r\n");
  log.AppendLine("CD");
  EXPECT_EQ(log.Text(), "AB\r\nCD\r\n");

  log.AppendText("12");  // as the keyboard reading leaves it: no line end
  log.AppendLine("EF");
  EXPECT_EQ(log.Text(), "AB\r\nCD\r\n12\r\nEF");

  log.Clear();
  log.AppendLine(std::string("G\0H", 3));  // cut at the zero byte, no line end after it
  EXPECT_EQ(log.Text(), "G");
  log.AppendLine("I");
  EXPECT_EQ(log.Text(), "G\r\nI");

  // The keypad's ENTER is a lone CR: no line end.
  log.Clear();
  log.AppendText("12\r");
  log.AppendLine("J");
  EXPECT_EQ(log.Text(), "12\r\r\nJ");

  // A line far wider than the log wraps; it still has no line end, blanks
  // at its end or not.
  for (const std::string fim : {"", "   "}) {
    log.Clear();
    std::string longa;
    while (longa.size() < 400) longa += "palavra ";
    log.AppendText(longa + "fim" + fim);
    ASSERT_GT(SendMessageW(log.Handle(), EM_GETLINECOUNT, 0, 0), 2) << "the line wraps";
    log.AppendLine("K");
    EXPECT_EQ(log.Text(), longa + "fim" + fim + "\r\nK");
  }
}

TEST_F(Janela, AppendLineKeepsTheNewestLineInView) {
  auto& log = *form().mmoMensagem;
  for (int i = 0; i < 100; ++i) log.AppendLine("linha " + std::to_string(i));
  int primeiraVisivel = static_cast<int>(SendMessageW(log.Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(primeiraVisivel, 50);
  DWORD inicio = 0, fim = 0;
  SendMessageW(log.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&inicio), reinterpret_cast<LPARAM>(&fim));
  EXPECT_EQ(fim, static_cast<DWORD>(GetWindowTextLengthW(log.Handle())));
}

TEST_F(Janela, ReplaceTextWritesOnlyADifferentTextAndCutsAtZero) {
  auto& log = *form().mmoMensagem;
  log.SetText("abc");
  EXPECT_EQ(log.Text(), "abc");
  SendMessageW(log.Handle(), EM_SETSEL, 3, 3);
  log.SetText("abc");  // equal: nothing happens, the caret stays
  DWORD inicio = 0, fim = 0;
  SendMessageW(log.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&inicio), reinterpret_cast<LPARAM>(&fim));
  EXPECT_EQ(inicio, 3u);

  log.SetText(std::string("abc\0", 4));  // differs by its length: written, cut at the zero
  EXPECT_EQ(log.Text(), "abc");
  SendMessageW(log.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&inicio), reinterpret_cast<LPARAM>(&fim));
  EXPECT_EQ(inicio, 0u);
}

TEST_F(Janela, LogHasNoLengthLimit) {
  auto& log = *form().mmoMensagem;
  std::string grande;
  while (grande.size() < 200000) grande += std::string(78, 'x') + "\r\n";
  log.AppendText(grande);
  EXPECT_EQ(log.Text().size(), grande.size());
}

TEST_F(Janela, LimparEmptiesTheLogAndCallsNothing) {
  form().mmoMensagem->AppendLine("linha");
  Clica(form().btnLimpar);
  EXPECT_EQ(form().mmoMensagem->Text(), "");
  Clica(form().btnLimpar);
  EXPECT_EQ(form().mmoMensagem->Text(), "");
  EXPECT_TRUE(sim::Chamadas().empty());
}

TEST_F(Janela, TextsTravelAsWindows1252Bytes) {
  Escreve(form().txtTexto, L"ação");
  EXPECT_EQ(form().txtTexto->Text(), "a\xE7\xE3o");
  form().txtMensagem->SetText("\xC9");
  EXPECT_EQ(form().txtMensagem->Caption(), L"É");
}

namespace {

// The width and height of a caption in a font.
SIZE MedeTexto(HFONT fonte, const wchar_t* texto) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ antiga = SelectObject(dc, fonte);
  RECT r{};
  DrawTextW(dc, texto, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, antiga);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right, r.bottom};
}

RECT NoPai(HWND janela) {
  RECT r;
  GetWindowRect(janela, &r);
  MapWindowPoints(nullptr, GetParent(janela), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

// Label5 ends just before txtIdTerminal: whatever its caption measures in the
// font at hand, it keeps its designed right edge (192 + 89) and grows left.
TEST_F(Janela, Label5KeepsItsDesignedRightEdgeInAFontOfAnyWidth) {
  vcl::TLabel& rotulo = *form().Label5;
  const int direita = form().Escala(192 + 89);
  EXPECT_EQ(NoPai(rotulo.Handle()).right, direita);

  for (const wchar_t* face : {L"Courier New", L"Arial Narrow", L"Times New Roman"}) {
    for (int altura : {-9, -16, -20}) {
      HFONT fonte = CreateFontW(altura, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
      SendMessageW(rotulo.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fonte), FALSE);
      rotulo.AjustaAoTexto();
      const SIZE texto = MedeTexto(fonte, L"Número Kova Básico:");
      const RECT r = NoPai(rotulo.Handle());
      EXPECT_EQ(r.right, direita) << altura;
      EXPECT_EQ(r.right - r.left, texto.cx) << altura;
      EXPECT_EQ(r.bottom - r.top, texto.cy) << altura;
      SendMessageW(rotulo.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(form().Fonte(vcl::TEstiloFonte::Regular)),
                   FALSE);
      DeleteObject(fonte);
    }
  }
}

// At 100%, 125%, 150% and 200% display scaling, with the window's font at
// that scale, no label that ends before a field runs into it: the gap between
// the caption and the field stays as designed (5 to 9 pixels at 96 DPI). The
// label shows its whole caption, inside its parent and over no other
// component, even where the face has no size small enough for the room the
// design gives it (the window's face is drawn from bitmaps, and from 125 % on
// its smallest size there makes some captions wider than their scaled label).
TEST(RotulosEscalados, KeepTheirGapToTheFieldAndShowTheirWholeCaptionAtEveryScale) {
  const auto linhas = DesignComponentesPrincipal();
  for (int dpi : {96, 120, 144, 192}) {
    HFONT fonte = CreateFontW(MulDiv(-11, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                              L"MS Sans Serif");
    const auto escala = [dpi](int valor) { return MulDiv(valor, dpi, 96); };
    int rotulos = 0;
    for (const auto& rotulo : linhas) {
      if (rotulo.tipo != vcl::TTipo::Label || rotulo.borda != vcl::TBorda::Direita) continue;
      // The control to its right, on its line, in the same parent.
      const vcl::TLinhaDesign* vizinho = nullptr;
      for (const auto& outra : linhas) {
        const bool mesmoPai = std::wstring_view(outra.pai ? outra.pai : L"") == (rotulo.pai ? rotulo.pai : L"");
        const bool mesmaLinha = outra.top < rotulo.top + rotulo.height && rotulo.top < outra.top + outra.height;
        if (&outra != &rotulo && mesmoPai && mesmaLinha && outra.left >= rotulo.left + rotulo.width &&
            (vizinho == nullptr || outra.left < vizinho->left))
          vizinho = &outra;
      }
      ASSERT_NE(vizinho, nullptr) << "a label marked to keep its right edge ends before a control";
      SCOPED_TRACE(testing::Message() << "dpi " << dpi << ", label before " << vizinho->left << " (" << rotulo.top
                                      << ")");
      const SIZE texto = MedeTexto(fonte, rotulo.texto);
      const RECT lugar = vcl::LugarDoRotulo(rotulo, vcl::EspacoDoRotulo(rotulo, linhas), texto, escala);
      const int folga = escala(vizinho->left) - lugar.right;
      EXPECT_GE(folga, escala(4));
      EXPECT_GE(lugar.left, 0);
      EXPECT_EQ(lugar.right - lugar.left, texto.cx) << "the whole caption";
      EXPECT_EQ(lugar.bottom - lugar.top, texto.cy);
      for (const auto& outra : linhas) {
        RECT comum;
        if (rotulo.pai != nullptr && std::wstring_view(outra.nome) == rotulo.pai) {
          const RECT pai{0, 0, escala(outra.width), escala(outra.height)};
          IntersectRect(&comum, &lugar, &pai);
          EXPECT_TRUE(EqualRect(&comum, &lugar)) << "inside its parent";
        }
        const bool mesmoPai = std::wstring_view(outra.pai ? outra.pai : L"") == (rotulo.pai ? rotulo.pai : L"");
        if (&outra == &rotulo || !mesmoPai) continue;
        const RECT lugarDaOutra{escala(outra.left), escala(outra.top), escala(outra.left + outra.width),
                                escala(outra.top + outra.height)};
        EXPECT_FALSE(IntersectRect(&comum, &lugar, &lugarDaOutra)) << "covers " << vcl::DaJanela(outra.nome);
      }
      ++rotulos;
    }
    EXPECT_EQ(rotulos, 5);
    DeleteObject(fonte);
  }
}

namespace {

LOGFONTW MedidasDaFonte(HFONT fonte) {
  LOGFONTW medidas{};
  GetObjectW(fonte, sizeof medidas, &medidas);
  return medidas;
}

HFONT FonteDoRotulo(const vcl::TLabel& rotulo) {
  return reinterpret_cast<HFONT>(SendMessageW(rotulo.Handle(), WM_GETFONT, 0, 0));
}

}  // namespace

// Every label of the window, in a font wider or taller than the design's (as
// when the system has replaced the design's face by another): it lies whole
// inside its parent, at least the design's margin from its left edge (the
// nearest the parent's components come to it), keeps its designed right
// edge, covers no other control and shows its whole caption. Where the
// caption does not fit its room, the label takes the largest size of that
// face in which it does; where it fits, the label keeps the font.
TEST_F(Janela, EveryLabelStaysWholeInItsParentBesideItsFieldsInAWideFont) {
  struct Fonte {
    const wchar_t* face;
    int altura, largura;  // as CreateFont takes them; a width of 0: the face's own proportions
    std::vector<std::wstring_view> reduzidos;  // the labels that take a smaller size of it
  };
  const Fonte fontes[] = {
      // Deliberately wide: half as wide again as the face's own.
      {L"Tahoma", -11, 7, {L"Label3", L"Label1", L"Label2", L"Label4"}},
      // Twice the design's height.
      {L"Tahoma", -22, 0, {L"Label3", L"Label5", L"Label1", L"Label2", L"Label4"}},
      // The design's own.
      {L"MS Sans Serif", -11, 0, {}},
  };
  const auto linhas = DesignComponentesPrincipal();
  for (const auto& dados : fontes) {
    HFONT fonte = CreateFontW(form().Escala(dados.altura), form().Escala(dados.largura), 0, 0, FW_NORMAL, FALSE,
                              FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, dados.face);
    const LOGFONTW dada = MedidasDaFonte(fonte);
    for (const auto& linha : linhas) {
      if (linha.tipo != vcl::TTipo::Label) continue;
      vcl::TLabel& rotulo = *form().Componente<vcl::TLabel>(linha.nome);
      SCOPED_TRACE(testing::Message() << std::string(linha.nome, linha.nome + wcslen(linha.nome)) << " in "
                                      << std::string(dados.face, dados.face + wcslen(dados.face)) << " "
                                      << dados.altura << "/" << dados.largura);
      SendMessageW(rotulo.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fonte), FALSE);
      rotulo.AjustaAoTexto();

      const RECT r = NoPai(rotulo.Handle());
      HWND pai = GetParent(rotulo.Handle());
      RECT areaDoPai;
      GetClientRect(pai, &areaDoPai);
      const std::wstring_view nomeDoPai = linha.pai != nullptr ? linha.pai : L"";
      int margem = linha.left;
      for (const auto& outra : linhas) {
        if (std::wstring_view(outra.pai != nullptr ? outra.pai : L"") == nomeDoPai)
          margem = std::min(margem, outra.left);
      }
      EXPECT_GE(r.left, form().Escala(margem));
      EXPECT_LE(r.right, areaDoPai.right);
      EXPECT_LE(r.bottom, areaDoPai.bottom);
      EXPECT_EQ(r.right, form().Escala(linha.left + linha.width)) << "keeps its designed right edge";
      EXPECT_EQ(r.top, form().Escala(linha.top));
      for (HWND outro = GetWindow(pai, GW_CHILD); outro != nullptr; outro = GetWindow(outro, GW_HWNDNEXT)) {
        if (outro == rotulo.Handle()) continue;
        const RECT lugar = NoPai(outro);
        RECT comum;
        EXPECT_FALSE(IntersectRect(&comum, &r, &lugar)) << "covers " << vcl::DaJanela(win::TextoDaJanela(outro));
      }

      HFONT mostrada = FonteDoRotulo(rotulo);
      const SIZE texto = MedeTexto(mostrada, linha.texto);
      EXPECT_EQ(r.right - r.left, texto.cx) << "the whole caption";
      EXPECT_EQ(r.bottom - r.top, texto.cy);
      LOGFONTW medidas = MedidasDaFonte(mostrada);
      EXPECT_STREQ(medidas.lfFaceName, dados.face);
      EXPECT_EQ(medidas.lfWeight, dada.lfWeight);
      const bool reduzido =
          std::find(dados.reduzidos.begin(), dados.reduzidos.end(), linha.nome) != dados.reduzidos.end();
      EXPECT_EQ(mostrada != fonte, reduzido);
      if (mostrada != fonte) {
        EXPECT_LT(std::abs(medidas.lfHeight), std::abs(dada.lfHeight));
        // One pixel taller, in the same proportions, the caption would not
        // fit in the label's room.
        medidas.lfHeight -= 1;
        medidas.lfWidth = MulDiv(dada.lfWidth, -medidas.lfHeight, -dada.lfHeight);
        HFONT maior = CreateFontIndirectW(&medidas);
        const SIZE maiorTexto = MedeTexto(maior, linha.texto);
        const vcl::TEspacoRotulo& espaco = rotulo.Espaco();
        EXPECT_TRUE(maiorTexto.cx > form().Escala(espaco.direita) - form().Escala(espaco.esquerda) ||
                    maiorTexto.cy > form().Escala(espaco.baixo) - form().Escala(linha.top));
        DeleteObject(maior);
      }

      SendMessageW(rotulo.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(form().Fonte(vcl::TEstiloFonte::Regular)),
                   FALSE);
      rotulo.AjustaAoTexto();
    }
    DeleteObject(fonte);
  }
}
