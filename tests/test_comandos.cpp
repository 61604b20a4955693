// Display, cursor and serial-port commands.
#include <gtest/gtest.h>

#include <functional>

#include "Formulario.h"

namespace {

// Counts the times a field's text is read (each conversion of it reads it
// once) and can answer a different text from a given read on.
class LeiturasDoCampo {
 public:
  // The instance is published in atual_ before the window procedure is replaced, because
  // Procedimento has no other way to reach its object. Only one instance may therefore live at a
  // time.
  explicit LeiturasDoCampo(HWND campo) : campo_(campo) {
    atual_ = this;
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(campo_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LeiturasDoCampo::Procedimento)));
  }
  // The original procedure goes back first; with atual_ cleared before that, a message arriving in
  // between would go through a null pointer.
  ~LeiturasDoCampo() {
    SetWindowLongPtrW(campo_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    atual_ = nullptr;
  }
  int Leituras() const { return leituras_; }
  // From read number `leitura` (1-based) on, the field shows `texto`.
  void MudaNaLeitura(int leitura, std::wstring texto) {
    mudaEm_ = leitura;
    textoNovo_ = std::move(texto);
  }

 private:
  // The read is counted first, then the text is changed, then the message is passed on, so the
  // read with the chosen number already returns the new text. WM_SETTEXT goes straight to the
  // original procedure and does not come back through here.
  static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
    if (mensagem == WM_GETTEXT) {
      ++atual_->leituras_;
      if (atual_->mudaEm_ != 0 && atual_->leituras_ == atual_->mudaEm_)
        CallWindowProcW(atual_->original_, janela, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(atual_->textoNovo_.c_str()));
    }
    return CallWindowProcW(atual_->original_, janela, mensagem, wParam, lParam);
  }

  static inline LeiturasDoCampo* atual_ = nullptr;
  HWND campo_;
  WNDPROC original_ = nullptr;
  int leituras_ = 0;
  // 0 means that the text is not to change, as reads are counted from 1.
  int mudaEm_ = 0;
  std::wstring textoNovo_;
};

using sim::Funcoes;

}  // namespace

class Comandos : public Formulario {
 protected:
  // Communication is opened and the journal cleared, so that the tests below count only the calls
  // of their own clicks.
  void SetUp() override {
    Formulario::SetUp();
    Clica(form().btnIniciaComunicacao);
    sim::LimpaChamadas();
  }

  // Expects exactly one box, so a test that provokes several errors has to clear caixas_ between
  // them.
  void EsperaErroDeConversao(const std::wstring& texto) {
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].texto, L"'" + texto + L"' is not a valid integer value.");
    EXPECT_EQ(caixas_[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
  }
};

// An empty text still makes one call. The bytes are compared with their length against the text
// converted by DaJanela, so that leading and trailing blanks count too.
TEST_F(Comandos, EscreverSendsTheTextUnchanged) {
  for (const wchar_t* texto : {L"TESTE DE DISPLAY", L"  com brancos  ", L"", L"ação"}) {
    sim::LimpaChamadas();
    Escreve(form().txtMensagem, texto);
    Clica(form().btnEscreveDisplay);
    auto chamadas = sim::Chamadas(KovaSim_EscreveDisplay);
    ASSERT_EQ(chamadas.size(), 1u) << texto;
    EXPECT_EQ(chamadas[0].argumentos[0], 0);
    EXPECT_EQ(std::string(chamadas[0].texto, chamadas[0].tamanhoTexto), vcl::DaJanela(texto));
  }
  EXPECT_NE(sim::LinhaDisplay(0, 1).find("a\xE7\xE3o"), std::string::npos) << "written at the cursor, after the earlier texts";
}

// The number may have a leading blank and the $ prefix for hexadecimal: " $2" is terminal 2.
TEST_F(Comandos, LimparDisplayAddressesTheTerminalTyped) {
  Escreve(form().txtIdTerminal, L" $2");
  Clica(form().btnLimpaDisplay);
  auto chamadas = sim::Chamadas(KovaSim_LimpaDisplay);
  ASSERT_EQ(chamadas.size(), 1u);
  EXPECT_EQ(chamadas[0].argumentos[0], 2);
}

// Each click makes two calls, the style and then the move, whose arguments are terminal, line and
// column. The journal is not cleared between the clicks, so the second click's calls are at index
// 1.
TEST_F(Comandos, PosicionarSendsTheStyleThenTheMove) {
  Clica(form().btnPosicionaCursor);
  EXPECT_EQ(Funcoes(), (std::vector<int>{KovaSim_ComandoGenerico, KovaSim_PosicionaCursor}));
  auto estilo = sim::Chamadas(KovaSim_ComandoGenerico)[0];
  EXPECT_EQ(estilo.argumentos[0], 0);
  EXPECT_EQ(estilo.argumentos[1], 14);
  auto movimento = sim::Chamadas(KovaSim_PosicionaCursor)[0];
  EXPECT_EQ((std::vector<int>(movimento.argumentos, movimento.argumentos + 3)), (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(sim::LerCursor(0).linha, 2);

  Marca(form().rdbPiscante);
  Escreve(form().txtColuna, L"-1");
  Clica(form().btnPosicionaCursor);
  EXPECT_EQ(sim::Chamadas(KovaSim_ComandoGenerico)[1].argumentos[1], 15);
  EXPECT_EQ(sim::Chamadas(KovaSim_PosicionaCursor)[1].argumentos[2], -1) << "a column of -1 is passed on";
  EXPECT_EQ(sim::LerCursor(0).estilo, 15);
  EXPECT_TRUE(caixas_.empty());
}

// The style goes out before either number is converted, and the column is converted before the
// line. The first failure ends the handler, so the box names c1 and l2 is not reported.
TEST_F(Comandos, BadColumnAndLineSendTheStyleNameTheColumnAndDoNotMove) {
  Escreve(form().txtColuna, L"c1");
  Escreve(form().txtLinha, L"l2");
  Clica(form().btnPosicionaCursor);
  EXPECT_EQ(Funcoes(), (std::vector<int>{KovaSim_ComandoGenerico}));
  EsperaErroDeConversao(L"c1");
}

TEST_F(Comandos, BadLineAloneStillSendsTheStyle) {
  Escreve(form().txtLinha, L"");
  Clica(form().btnPosicionaCursor);
  EXPECT_EQ(Funcoes(), (std::vector<int>{KovaSim_ComandoGenerico}));
  EsperaErroDeConversao(L"");
}

// A trailing blank makes the number invalid, though a leading one is accepted. The terminal is
// converted before the first library call, so not even the style is sent.
TEST_F(Comandos, BadTerminalNumberSendsNothingFromAnyDisplayButton) {
  for (auto* botao : {form().btnEscreveDisplay, form().btnLimpaDisplay, form().btnPosicionaCursor}) {
    caixas_.clear();
    Escreve(form().txtIdTerminal, L"12 ");
    Clica(botao);
    EXPECT_TRUE(sim::Chamadas().empty()) << botao->Name();
    EsperaErroDeConversao(L"12 ");
  }
}

// With no text the two closing bytes still go out, 10 and then 13. The arguments are terminal,
// byte and port letter.
TEST_F(Comandos, EnviarSendsTheTextThenLfThenCrOnSerial1) {
  Escreve(form().txtTexto, L"");
  Clica(form().btnEnviar);
  auto chamadas = sim::Chamadas(KovaSim_EnviaSerial);
  ASSERT_EQ(chamadas.size(), 2u);
  EXPECT_EQ(chamadas[0].argumentos[1], 10);
  EXPECT_EQ(chamadas[1].argumentos[1], 13);
  EXPECT_EQ(chamadas[0].argumentos[2], 'S');
  EXPECT_EQ(sim::Serial(0, 'S'), "\n\r");
  EXPECT_TRUE(caixas_.empty());
}

// The text goes out as Windows-1252, so ç is the single byte 231 (0xE7) and two characters make
// four calls with LF and CR.
TEST_F(Comandos, EnviarOnSerial2UsesTheLetterRForEveryByte) {
  Marca(form().rdbSerial2);
  Escreve(form().txtTexto, L"oç");
  Clica(form().btnEnviar);
  auto chamadas = sim::Chamadas(KovaSim_EnviaSerial);
  ASSERT_EQ(chamadas.size(), 4u);
  const int bytes[] = {'o', 231, 10, 13};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(chamadas[i].argumentos[1], bytes[i]);
    EXPECT_EQ(chamadas[i].argumentos[2], 'R');
  }
  EXPECT_EQ(sim::Serial(0, 'R'), "o\xE7\n\r");
  EXPECT_EQ(sim::Serial(0, 'S'), "");
}

// The second byte is refused: A arrives, B fails, and the LF and CR are not tried, which makes two
// calls for a text that would take four.
TEST_F(Comandos, ARefusedByteShowsTheErrorOnceAndSendsNoMore) {
  Escreve(form().txtTexto, L"AB");
  sim::RecusaSerial(2);
  Clica(form().btnEnviar);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_EnviaSerial), 2);
  EXPECT_EQ(sim::Serial(0, 'S'), "A");
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, L"Erro comunicação !!");
  EXPECT_EQ(caixas_[0].titulo, vcl::Application->Title());
  EXPECT_EQ(caixas_[0].flags, static_cast<UINT>(MB_OK)) << "the plain dialog has no icon";
}

TEST_F(Comandos, EnviarWithABadTerminalNumberCallsNothingAndReportsOnlyTheConversion) {
  Escreve(form().txtIdTerminal, L"abc");
  Clica(form().btnEnviar);
  EXPECT_TRUE(sim::Chamadas().empty());
  EsperaErroDeConversao(L"abc");
}

// Three characters with LF and CR are five bytes, each with its own read of the terminal field.
// The text changes at read 3, so the bytes go to terminals 0, 0, 1, 1, 1.
TEST_F(Comandos, EnviarConvertsTheTerminalNumberAfreshBeforeEveryByte) {
  Escreve(form().txtTexto, L"xyz");
  LeiturasDoCampo leituras(form().txtIdTerminal->Handle());
  leituras.MudaNaLeitura(3, L"1");  // from the third byte on, terminal 1
  Clica(form().btnEnviar);
  EXPECT_EQ(leituras.Leituras(), 5) << "n + 2 conversions for n characters";
  auto chamadas = sim::Chamadas(KovaSim_EnviaSerial);
  ASSERT_EQ(chamadas.size(), 5u);
  const int terminais[] = {0, 0, 1, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(chamadas[i].argumentos[0], terminais[i]) << "byte " << i;
}

// Terminal 7 is a valid number, so the conversion passes and it is the library that refuses the
// byte.
TEST_F(Comandos, EnviarToAnAbsentTerminalIsRefusedAtTheFirstByte) {
  Escreve(form().txtIdTerminal, L"7");
  Clica(form().btnEnviar);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_EnviaSerial), 1);
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, L"Erro comunicação !!");
}
