// The keyboard/CCD reading: its toggle, the drain of each tick and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Formulario.h"

namespace {

constexpr int kTerminal = 3;

class LeituraTeclado : public Formulario {
 protected:
  void SetUp() override {
    Formulario::SetUp();
    IniciaNoTerminal(kTerminal);
  }

  // Switches the reading on and forgets the calls made so far.
  void Liga() {
    Clica(form().btnLerTeclado);
    sim::LimpaChamadas();
  }

  // A log longer than the box, with the caret and the view at its top.
  void LogLongo() {
    std::string texto;
    for (int linha = 0; linha < 200; ++linha) texto += "linha " + std::to_string(linha) + "\r\n";
    form().mmoMensagem->SetText(texto);
    SendMessageW(Log(), EM_SETSEL, 0, 0);
    SendMessageW(Log(), EM_SCROLLCARET, 0, 0);
    ASSERT_EQ(PrimeiraLinhaVisivel(), 0);
  }

  HWND Log() { return form().mmoMensagem->Handle(); }
  int PrimeiraLinhaVisivel() { return static_cast<int>(SendMessageW(Log(), EM_GETFIRSTVISIBLELINE, 0, 0)); }
  std::pair<DWORD, DWORD> Selecao() {
    DWORD inicio = 0, fim = 0;
    SendMessageW(Log(), EM_GETSEL, reinterpret_cast<WPARAM>(&inicio), reinterpret_cast<LPARAM>(&fim));
    return {inicio, fim};
  }
};

// The texts echoed on the display, in order.
std::vector<std::string> Ecos() {
  std::vector<std::string> ecos;
  for (const auto& c : sim::Chamadas(KovaSim_EscreveDisplay)) ecos.emplace_back(c.texto, c.tamanhoTexto);
  return ecos;
}

// Each call as its function and terminal, in order.
std::vector<std::pair<int, int>> ChamadasComTerminal() {
  std::vector<std::pair<int, int>> chamadas;
  for (const auto& c : sim::Chamadas()) chamadas.emplace_back(c.funcao, c.argumentos[0]);
  return chamadas;
}

}  // namespace

TEST_F(LeituraTeclado, ClicksSwitchTheReadingOnAndOffWithoutCallingTheLibrary) {
  sim::LimpaChamadas();
  Clica(form().btnLerTeclado);
  EXPECT_TRUE(ModoTeclado);
  EXPECT_EQ(form().btnLerTeclado->Caption(), L"Desativar Leitura Teclado/CCD");
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_TRUE(form().Timer1->Ativo());
  EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::Timer1Timer));

  form().mmoMensagem->SetText("antes");
  Clica(form().btnLerTeclado);
  EXPECT_TRUE(ModoTeclado);
  EXPECT_EQ(form().btnLerTeclado->Caption(), L"Ativar Leitura Teclado/CCD");
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::Timer1Timer));
  EXPECT_EQ(form().mmoMensagem->Text(), "antes") << "switching off leaves the log alone";

  EXPECT_TRUE(sim::Chamadas().empty());
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(LeituraTeclado, PendingBytesAreEchoedAndLoggedInOneTickUpToTheZeroByte) {
  Liga();
  form().mmoMensagem->SetText("log\r\n");
  sim::EnfileiraBytes(kTerminal, "12\r");
  form().Timer1->Tick();

  EXPECT_EQ(Ecos(), (std::vector<std::string>{"1", "2", "\r", ""}));
  const std::pair<int, int> le{KovaSim_LerBuffer, kTerminal}, eco{KovaSim_EscreveDisplay, kTerminal};
  EXPECT_EQ(ChamadasComTerminal(), (std::vector<std::pair<int, int>>{le, eco, le, eco, le, eco, le, eco}))
      << "each byte echoed before the next is taken";
  EXPECT_EQ(form().mmoMensagem->Text(), "log\r\n12\r") << "the CR goes in as it came, no LF added";
  EXPECT_EQ(sim::LinhaDisplay(kTerminal, 1).substr(0, 2), "12");
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(LeituraTeclado, ControlBytesReachTheLogUnchanged) {
  Liga();
  const std::string bytes = "\x1b\x01\t\n\x02\x03\xe9z";
  sim::EnfileiraBytes(kTerminal, bytes);
  form().Timer1->Tick();
  EXPECT_EQ(form().mmoMensagem->Text(), bytes);
}

TEST_F(LeituraTeclado, AZeroByteBetweenOtherBytesEndsTheTickEarly) {
  Liga();
  sim::EnfileiraBytes(kTerminal, "A");
  sim::EnfileiraPausa(kTerminal, 1);
  sim::EnfileiraBytes(kTerminal, "B");

  form().Timer1->Tick();
  EXPECT_EQ(Ecos(), (std::vector<std::string>{"A", ""}));
  EXPECT_EQ(form().mmoMensagem->Text(), "A");
  EXPECT_EQ(sim::Pendentes(kTerminal), 1);

  form().Timer1->Tick();
  EXPECT_EQ(Ecos(), (std::vector<std::string>{"A", "", "B", ""}));
  EXPECT_EQ(form().mmoMensagem->Text(), "AB");
}

TEST_F(LeituraTeclado, ALibraryThatNeverGivesZeroDoesNotHoldTheWindow) {
  Liga();
  sim::DefineRuido(kTerminal, 'x');
  form().Timer1->Tick();  // returns: the drain is bounded

  const int tomados = sim::NumeroChamadas(KovaSim_LerBuffer);
  EXPECT_GE(tomados, 256) << "a whole keypad or CCD burst fits in one tick";
  EXPECT_LE(tomados, 4096);
  EXPECT_EQ(form().mmoMensagem->Text(), std::string(tomados, 'x'));
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_EscreveDisplay), tomados);

  // The next tick goes on with the rest; the window still answers.
  sim::DefineRuido(kTerminal, 0);
  sim::EnfileiraBytes(kTerminal, "yz");
  form().Timer1->Tick();
  EXPECT_EQ(form().mmoMensagem->Text(), std::string(tomados, 'x') + "yz");
  Clica(form().btnLerTeclado);
  EXPECT_FALSE(form().Timer1->Enabled());
  SendMessageW(form().Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(TerminouAplicacao());
}

TEST_F(LeituraTeclado, AnIdleTickLeavesTheLogItsCaretAndItsViewAlone) {
  LogLongo();
  SendMessageW(Log(), EM_SETSEL, 20, 25);
  SendMessageW(Log(), EM_LINESCROLL, 0, 3);
  const std::string texto = form().mmoMensagem->Text();
  const auto selecao = Selecao();
  const int primeira = PrimeiraLinhaVisivel();
  ASSERT_EQ(primeira, 3);

  Liga();
  form().Timer1->Tick();
  form().Timer1->Tick();

  EXPECT_EQ(Ecos(), (std::vector<std::string>{"", ""})) << "the zero byte is still echoed, as an empty text";
  EXPECT_EQ(form().mmoMensagem->Text(), texto);
  EXPECT_EQ(Selecao(), selecao);
  EXPECT_EQ(PrimeiraLinhaVisivel(), primeira);
}

TEST_F(LeituraTeclado, KeysArriveAtTheEndOfALongLogAndStayInView) {
  LogLongo();
  const std::string texto = form().mmoMensagem->Text();
  Liga();
  sim::EnfileiraBytes(kTerminal, "42\r");
  form().Timer1->Tick();

  EXPECT_EQ(form().mmoMensagem->Text(), texto + "42\r");
  const auto fim = static_cast<DWORD>(GetWindowTextLengthW(Log()));
  EXPECT_EQ(Selecao(), std::make_pair(fim, fim)) << "caret after the newest key";
  const int ultima = static_cast<int>(SendMessageW(Log(), EM_GETLINECOUNT, 0, 0)) - 1;
  RECT caixa;
  SendMessageW(Log(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&caixa));
  const LRESULT posicao = SendMessageW(Log(), EM_POSFROMCHAR, fim - 1, 0);
  EXPECT_GT(PrimeiraLinhaVisivel(), 0);
  EXPECT_LT(static_cast<short>(HIWORD(posicao)), caixa.bottom) << "the last line (" << ultima << ") is in view";
}

TEST_F(LeituraTeclado, ATerminalNumberThatIsNotANumberEndsTheTickBeforeAnyCall) {
  Liga();
  sim::EnfileiraBytes(kTerminal, "7");
  Escreve(form().txtIdTerminal, L"três");
  form().Timer1->Tick();
  form().Timer1->Tick();
  EXPECT_TRUE(sim::Chamadas().empty());
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_EQ(form().mmoMensagem->Text(), "");
  ASSERT_EQ(caixas_.size(), 1u) << "reported once, not at every tick";
  EXPECT_EQ(caixas_[0].texto, L"'três' is not a valid integer value.");

  Escreve(form().txtIdTerminal, L"3");
  form().Timer1->Tick();
  EXPECT_EQ(form().mmoMensagem->Text(), "7");
}

// A slow library: every call costs 1 ms on the monotonic clock. A tick ends
// when its time budget is spent, well before the window would stop answering,
// asks for the next tick to come at once, and the ticks that follow carry on
// exactly where it stopped: the same bytes, echoes and log as one tick that
// drains everything.
TEST_F(LeituraTeclado, ATickEndsWhenItsTimeIsSpentAndTheNextCarriesOnWhereItStopped) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>('!' + i % 90);

  Liga();
  sim::EnfileiraBytes(kTerminal, bytes);
  form().Timer1->Tick();
  const std::vector<std::string> ecosSemLimite = Ecos();
  const std::string logSemLimite = form().mmoMensagem->Text();
  ASSERT_EQ(logSemLimite, bytes) << "without cost one tick takes all";

  form().mmoMensagem->Clear();
  sim::LimpaChamadas();
  // The timer messages waiting: 1 for the period, 2 for a tick brought forward.
  const auto timersPendentes = [] {
    std::vector<WPARAM> identificadores;
    MSG mensagem;
    while (PeekMessageW(&mensagem, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) identificadores.push_back(mensagem.wParam);
    return identificadores;
  };
  timersPendentes();
  vcl::DefineRelogioMonotonico([] { return sim::NumeroChamadas() * std::int64_t{1000}; });
  sim::EnfileiraBytes(kTerminal, bytes);

  form().Timer1->Tick();
  const int primeiro = sim::NumeroChamadas(KovaSim_LerBuffer);
  EXPECT_LE(2 * primeiro, 100) << "the tick's calls took " << 2 * primeiro << " ms; the window waits for them";
  EXPECT_GE(primeiro, 10) << "a budget this small would drain too slowly";
  EXPECT_EQ(form().mmoMensagem->Text(), bytes.substr(0, primeiro)) << "one append for what the tick took";
  const auto pendentes = timersPendentes();
  EXPECT_EQ(std::count(pendentes.begin(), pendentes.end(), 2u), 1) << "the next tick is brought forward";

  // Ticks until one takes the zero byte, which it echoes as an empty text.
  int ticks = 1;
  while (!Ecos().back().empty() && ticks < 100) {
    form().Timer1->Tick();
    ++ticks;
  }
  EXPECT_GT(ticks, 2);
  EXPECT_EQ(Ecos(), ecosSemLimite) << "each byte echoed once, in order, the zero byte last";
  EXPECT_EQ(form().mmoMensagem->Text(), logSemLimite);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LerBuffer), static_cast<int>(bytes.size()) + 1) << "nothing taken twice";
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_TRUE(caixas_.empty());
}
