// The virtual terminal (our LUMQSB32.DLL), driven through the eleven library
// functions as the program calls them, and scripted and read back through its
// KovaSim_ control functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Bytes.h"
#include "LUMQSB32.h"
#include "LinhaDoDisplay.h"
#include "Protocolo.h"
#include "Rede.h"
#include "SimControl.h"

namespace {

using device::kCr;
using device::kEsc;
using device::kEtx;
using device::kLf;
using device::kStx;
// Every expected display line is padded to this width, and the cursor test takes kColunas - 1 as
// the last column. The writing test spells the width as 40 in its strings, so the two must agree.
constexpr int kColunas = KovaSim_ColunasDisplay;

// What `leituras` calls of LerBuffer hand back, one byte (low 8 bits) each.
std::string Le(int terminal, int leituras) {
  std::string bytes;
  // A pause, an empty queue and a terminal that does not answer also read as 0, so the string has
  // one character per call even when nothing came. Tests that must tell these cases apart check
  // Pendentes as well.
  for (int i = 0; i < leituras; ++i) bytes += static_cast<char>(Lumarq_KOVA_LerBuffer(terminal) & 0xFF);
  return bytes;
}

// Everything queued for the terminal, pauses read as zero bytes.
std::string LeTudo(int terminal) { return Le(terminal, sim::Pendentes(terminal)); }

std::string Branca() { return std::string(kColunas, ' '); }

// Asks the DLL for the count alone, through the export looked up by name, so a test with a very
// long trace need not copy it. The decltype ties the pointer to the header's declaration, so a
// changed signature shows at compile time.
int TotalChamadas() { return sim::Funcao<decltype(&KovaSim_NumeroChamadas)>("KovaSim_NumeroChamadas")(); }

// Indexes start at 0 with the oldest call still kept. A negative index, or one at or past the
// count, gives false.
bool LerChamada(int indice, KovaSimChamada* chamada) {
  return sim::Funcao<decltype(&KovaSim_LerChamada)>("KovaSim_LerChamada")(indice, chamada) != 0;
}

// The comparable part of a recorded call.
struct Registro {
  int funcao;
  std::vector<int> argumentos;
  int resultado;
  // Compares member by member, the vectors by length and content, so a call recorded with one
  // argument too few or too many is a mismatch too.
  bool operator==(const Registro&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it when EXPECT_EQ fails, so a
// mismatch in the trace shows function numbers and arguments instead of raw bytes.
std::ostream& operator<<(std::ostream& saida, const Registro& registro) {
  saida << "{funcao " << registro.funcao << ", argumentos [";
  for (int argumento : registro.argumentos) saida << ' ' << argumento;
  return saida << " ], resultado " << registro.resultado << '}';
}

// Takes only the first numeroArgumentos entries of each call's fixed array, so whatever the unused
// slots hold cannot upset a comparison. Times and texts are left out here and have tests of their
// own.
std::vector<Registro> Registros() {
  std::vector<Registro> registros;
  for (const auto& chamada : sim::Chamadas())
    registros.push_back({chamada.funcao,
                         std::vector<int>(chamada.argumentos, chamada.argumentos + chamada.numeroArgumentos),
                         chamada.resultado});
  return registros;
}

// The simulation's state lives in the library and outlasts a single test, so each test has to
// start from a reset. The aliases below share these fixtures but give each group its own suite
// name in the results.
class Sim : public testing::Test {
 protected:
  void SetUp() override { sim::Reinicia(); }
};

// Communication open, trace empty.
class SimAberta : public Sim {
 protected:
  void SetUp() override {
    // The order matters: the reset closes communication, so opening comes after it, and opening is
    // itself a recorded call, so the trace is emptied last. A test can then count its own calls
    // from zero.
    Sim::SetUp();
    Lumarq_KOVA_IniciaComunicacao();
    sim::LimpaChamadas();
  }
};

using SimComunicacao = Sim;
using SimFirmware = SimAberta;
using SimDisplay = SimAberta;
using SimFila = SimAberta;
using SimLeitor = SimAberta;
using SimSerial = SimAberta;
using SimRastro = SimAberta;

// Does the terminal answer each kind of call? Leaves its state changed.
struct Respostas {
  bool entregaByte;
  bool aceitaSerial;
  bool escreveDisplay;
  bool mudaCursor;
  bool respondeVersao;
  bool armaLeitor;
};

// Expects a terminal fresh from a reset: queue and port S empty, display blank, cursor at the
// start. Leftovers would spoil the exact comparisons below, so a terminal is not probed twice
// without a reset between.
Respostas Experimenta(int terminal) {
  Respostas respostas{};
  sim::EnfileiraBytes(terminal, "A");
  respostas.entregaByte = Lumarq_KOVA_LerBuffer(terminal) == 'A';
  // A terminal that is absent or closed must return 0 without consuming anything. The 'A' then
  // stays in the queue, which the later probes and some tests count on.
  if (!respostas.entregaByte) {
    EXPECT_EQ(sim::Pendentes(terminal), 1) << "an unanswered read keeps the byte";
  }
  respostas.aceitaSerial = Lumarq_KOVA_EnviaSerial(terminal, 'x', 'S') == 1;
  EXPECT_EQ(sim::Serial(terminal, 'S'), respostas.aceitaSerial ? "x" : "");
  Lumarq_KOVA_EscreveDisplay(terminal, "Oi");
  respostas.escreveDisplay = sim::LinhaDisplay(terminal, 1) == Linha("Oi");
  Lumarq_KOVA_ComandoGenerico(terminal, 15);
  Lumarq_KOVA_PosicionaCursor(terminal, 2, 7);
  const auto cursor = sim::LerCursor(terminal);
  respostas.mudaCursor = cursor.estilo == 15 && cursor.linha == 2 && cursor.coluna == 7;
  // The count is compared with the one before the call because a silent terminal still holds the
  // unread 'A'. Testing for a non-empty queue would report a reply that never came.
  const int antes = sim::Pendentes(terminal);
  Lumarq_KOVA_VersaoFirmware(terminal);
  respostas.respondeVersao = sim::Pendentes(terminal) > antes;
  Lumarq_KOVA_LeituraCodigoBarras(terminal);
  respostas.armaLeitor = sim::LeitorArmado(terminal);
  return respostas;
}

// A terminal answers every kind of call or none of them. Separate expectations show which kind
// broke the rule.
void EsperaTudo(const Respostas& respostas, bool responde) {
  EXPECT_EQ(respostas.entregaByte, responde);
  EXPECT_EQ(respostas.aceitaSerial, responde);
  EXPECT_EQ(respostas.escreveDisplay, responde);
  EXPECT_EQ(respostas.mudaCursor, responde);
  EXPECT_EQ(respostas.respondeVersao, responde);
  EXPECT_EQ(respostas.armaLeitor, responde);
}

// Covers both edges of the range, 3 against 4 and 0 against -1, and the extreme int values, which
// must be turned down before they are used to find a terminal.
TEST_F(SimComunicacao, TerminalsZeroToThreeAnswerAndOthersDoNot) {
  const struct {
    int terminal;
    bool responde;
  } casos[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {-1, false}, {INT_MIN, false}, {INT_MAX, false}};
  Lumarq_KOVA_IniciaComunicacao();
  for (const auto& caso : casos) {
    SCOPED_TRACE("terminal " + std::to_string(caso.terminal));
    EsperaTudo(Experimenta(caso.terminal), caso.responde);
  }
}

TEST_F(SimComunicacao, NothingAnswersBeforeOpeningOrAfterClosing) {
  const struct {
    const char* nome;
    // Opening and closing share one signature, so a pointer type taken from either holds both, and
    // each case is just a list of calls to make.
    std::vector<decltype(&Lumarq_KOVA_IniciaComunicacao)> passos;
  } casos[] = {
      {"never opened", {}},
      {"closed before opening", {Lumarq_KOVA_FechaComunicacao}},
      {"opened and closed", {Lumarq_KOVA_IniciaComunicacao, Lumarq_KOVA_FechaComunicacao}},
      {"opened twice, closed once",
       {Lumarq_KOVA_IniciaComunicacao, Lumarq_KOVA_IniciaComunicacao, Lumarq_KOVA_FechaComunicacao}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // SetUp runs once per test, not once per table row, so each case resets the library itself.
    // Without this the second case would find the first one's leftover byte in the queue.
    sim::Reinicia();
    for (auto passo : caso.passos) passo();
    // The last case shows that openings are not counted: after two openings a single close is
    // enough to silence the terminals.
    EXPECT_FALSE(sim::ComunicacaoAberta());
    EsperaTudo(Experimenta(0), false);
  }
}

TEST_F(SimComunicacao, OpeningAndClosingInAnyOrderLeaveTheLastState) {
  const struct {
    decltype(&Lumarq_KOVA_IniciaComunicacao) funcao;
    bool aberta;
  } passos[] = {
      {Lumarq_KOVA_FechaComunicacao, false}, {Lumarq_KOVA_IniciaComunicacao, true},
      {Lumarq_KOVA_IniciaComunicacao, true}, {Lumarq_KOVA_FechaComunicacao, false},
      {Lumarq_KOVA_FechaComunicacao, false}, {Lumarq_KOVA_IniciaComunicacao, true},
  };
  // The steps build on each other, starting with a close while already closed. Repeating an
  // opening or a close changes nothing, and the table ends open so that terminal 3 can be probed
  // afterwards.
  for (const auto& passo : passos) {
    passo.funcao();
    EXPECT_EQ(sim::ComunicacaoAberta(), passo.aberta);
  }
  EsperaTudo(Experimenta(3), true);
}

TEST_F(SimComunicacao, BytesQueuedWhileClosedComeOutAfterOpening) {
  sim::EnfileiraBytes(1, "xyz");
  // Reads made while closed return 0 and leave the queue alone. After opening, four reads give x,
  // y, z and then 0 for the empty queue, so none of the three bytes was lost.
  EXPECT_EQ(Le(1, 3), Bytes({0, 0, 0}));
  Lumarq_KOVA_IniciaComunicacao();
  EXPECT_EQ(Le(1, 4), Bytes({'x', 'y', 'z', 0}));
}

TEST_F(SimComunicacao, DefinePresenteChangesWhoAnswers) {
  Lumarq_KOVA_IniciaComunicacao();
  sim::DefinePresente(2, false);
  // Presence is not tied to the range 0 to 3: terminal 9, silent by default, answers every probe
  // once it is made present.
  sim::DefinePresente(9, true);
  {
    SCOPED_TRACE("terminal 2 made absent");
    EsperaTudo(Experimenta(2), false);
  }
  {
    SCOPED_TRACE("terminal 9 made present");
    EsperaTudo(Experimenta(9), true);
  }
  sim::DefinePresente(2, true);
  // This 'A' was left by the probe of terminal 2 while it was absent. Making a terminal absent
  // hides its queue without emptying it.
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(2), 'A') << "the byte queued while absent is still there";
}

TEST_F(SimComunicacao, ProtocolIsRecordedOpenOrClosed) {
  EXPECT_EQ(sim::Protocolo(), 0);
  Lumarq_KOVA_SelecionaProtocolo(1);
  EXPECT_EQ(sim::Protocolo(), 1);
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_SelecionaProtocolo(0);
  EXPECT_EQ(sim::Protocolo(), 0);
  // The value is stored as given, even one that is neither 0 nor 1, and closing does not clear it.
  Lumarq_KOVA_SelecionaProtocolo(7);
  EXPECT_EQ(sim::Protocolo(), 7);
  Lumarq_KOVA_FechaComunicacao();
  EXPECT_EQ(sim::Protocolo(), 7);
}

TEST_F(SimComunicacao, ReiniciaGoesBackToTheStateAtLoad) {
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_SelecionaProtocolo(1);
  Lumarq_KOVA_EscreveDisplay(0, "texto");
  Lumarq_KOVA_ComandoGenerico(0, 15);
  Lumarq_KOVA_EnviaSerial(0, 'x', 'R');
  Lumarq_KOVA_LeituraCodigoBarras(0);
  sim::EnfileiraBytes(0, "abc");
  sim::DefineRuido(0, 'n');
  sim::DefinePresente(1, false);
  sim::DefinePresente(5, true);
  // Scheduled after the only serial call above, so the refusal is still pending when the reset
  // comes. If the reset left it in place, the first send after reopening would return 0.
  sim::RecusaSerial(1);

  sim::Reinicia();

  EXPECT_FALSE(sim::ComunicacaoAberta());
  EXPECT_EQ(sim::Protocolo(), 0);
  EXPECT_TRUE(sim::Chamadas().empty());
  EXPECT_EQ(sim::LinhaDisplay(0, 1), Branca());
  const auto cursor = sim::LerCursor(0);
  EXPECT_EQ(cursor.linha, 1);
  EXPECT_EQ(cursor.coluna, 0);
  EXPECT_EQ(cursor.estilo, 14);
  EXPECT_EQ(sim::Serial(0, 'R'), "");
  EXPECT_FALSE(sim::LeitorArmado(0));
  EXPECT_EQ(sim::Pendentes(0), 0);

  // The reset closed communication, so it has to be opened again before the next checks mean
  // anything: while closed, a read gives 0 even with noise left on, and a send is refused whatever
  // the schedule says.
  Lumarq_KOVA_IniciaComunicacao();
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0) << "no noise";
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'y', 'S'), 1) << "no refusal scheduled";
  // Terminal 1 had been made absent and terminal 5 present, so these two probes show that the
  // default set of terminals is back in both directions.
  EsperaTudo(Experimenta(1), true);
  EsperaTudo(Experimenta(5), false);
}

// The firmware reply split into its lines; fails the test when the frame
// (STX, lines each ended by LF CR, ETX, nothing else) is broken.
std::vector<std::string> LinhasDaResposta(const std::string& resposta) {
  std::vector<std::string> linhas;
  EXPECT_GE(resposta.size(), 2u);
  // The ASSERT macros return without a value and cannot be used in a function that returns one, so
  // the check is repeated as a plain return. Without it, front() and back() on an empty string
  // would be undefined.
  if (resposta.size() < 2) return linhas;
  EXPECT_EQ(resposta.front(), kStx);
  EXPECT_EQ(resposta.back(), kEtx);
  const std::string corpo = resposta.substr(1, resposta.size() - 2);
  std::size_t inicio = 0;
  while (inicio < corpo.size()) {
    const std::size_t fim = corpo.find(Bytes({kLf, kCr}), inicio);
    EXPECT_NE(fim, std::string::npos) << "a line not ended by LF CR";
    // Needed for the loop to end: with npos kept, fim + 2 would wrap round to 1 and the scan would
    // start again near the beginning.
    if (fim == std::string::npos) break;
    linhas.push_back(corpo.substr(inicio, fim - inicio));
    inicio = fim + 2;
  }
  for (const auto& linha : linhas) {
    EXPECT_FALSE(linha.empty());
    // Holds whether char is signed or not: a byte of 0x80 or more is either negative or above 126,
    // and fails one of the two bounds.
    for (char caractere : linha) EXPECT_TRUE(caractere >= 32 && caractere < 127) << "not plain ASCII: " << linha;
  }
  return linhas;
}

bool Contem(const std::vector<std::string>& linhas, const std::string& texto) {
  for (const auto& linha : linhas)
    if (linha.find(texto) != std::string::npos) return true;
  return false;
}

TEST_F(SimFirmware, FramedReplyWithLinesAndTheTerminalNumber) {
  const struct {
    int terminal;
    int protocolo;
    const char* linhaProtocolo;
  } casos[] = {{0, 0, "STX/ETX"}, {3, 1, "ESC"}, {2, 0, "STX/ETX"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE("terminal " + std::to_string(caso.terminal));
    Lumarq_KOVA_SelecionaProtocolo(caso.protocolo);
    EXPECT_EQ(Lumarq_KOVA_VersaoFirmware(caso.terminal), 1);
    // Reading everything also empties the queue, so a later reply for the same terminal would not
    // be mixed with this one.
    const auto linhas = LinhasDaResposta(LeTudo(caso.terminal));
    EXPECT_GE(linhas.size(), 3u);
    EXPECT_TRUE(Contem(linhas, "terminal " + std::to_string(caso.terminal)));
    EXPECT_TRUE(Contem(linhas, std::string("Protocolo: ") + caso.linhaProtocolo));
    EXPECT_TRUE(Contem(linhas, "2x40"));
  }
}

TEST_F(SimFirmware, ReplyComesAfterWhatWasAlreadyQueued) {
  sim::EnfileiraBytes(1, "k");
  Lumarq_KOVA_VersaoFirmware(1);
  const std::string bytes = LeTudo(1);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], 'k');
  // The returned lines are not needed. The call is made for the expectations inside it, which
  // check the frame once the 'k' is taken off.
  LinhasDaResposta(bytes.substr(1));
}

TEST_F(SimFirmware, NothingQueuedWithoutAnAnswer) {
  const struct {
    const char* nome;
    int terminal;
    bool fecha;
  } casos[] = {{"absent terminal", 4, false}, {"communication closed", 0, true}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Nothing reopens communication, so the closed case has to stay last in the table. A case
    // placed after it would pass for the wrong reason.
    if (caso.fecha) Lumarq_KOVA_FechaComunicacao();
    EXPECT_EQ(Lumarq_KOVA_VersaoFirmware(caso.terminal), 0);
    EXPECT_EQ(sim::Pendentes(caso.terminal), 0);
  }
}

TEST_F(SimDisplay, StartsBlankWithANormalCursorAtTheStart) {
  for (int terminal : {0, 3}) {
    EXPECT_EQ(sim::LinhaDisplay(terminal, 1), Branca());
    EXPECT_EQ(sim::LinhaDisplay(terminal, 2), Branca());
    const auto cursor = sim::LerCursor(terminal);
    EXPECT_EQ(cursor.linha, 1);
    EXPECT_EQ(cursor.coluna, 0);
    EXPECT_EQ(cursor.estilo, 14);
  }
  // A line number outside 1 and 2 gives an empty string, not 40 blanks, so a wrong number cannot
  // pass for a blank line.
  EXPECT_EQ(sim::LinhaDisplay(0, 0), "") << "lines are numbered 1 and 2";
  EXPECT_EQ(sim::LinhaDisplay(0, 3), "");
}

TEST_F(SimDisplay, WritingAdvancesWrapsAndCuts) {
  const std::string a40(40, 'a');
  const std::string b40(40, 'b');
  const struct {
    const char* nome;
    // Texts are written one after another without clearing, so a case can show what the cursor
    // position left by one write does to the next. A literal is split after \x1f because the hex
    // escape would otherwise take in the B that follows.
    std::vector<std::string> textos;
    std::string linha1;
    std::string linha2;
    int linhaCursor;
    int colunaCursor;
  } casos[] = {
      {"text at the cursor", {"Ola"}, Linha("Ola"), Branca(), 1, 3},
      {"texts follow each other", {"Ola", " mundo"}, Linha("Ola mundo"), Branca(), 1, 9},
      {"full line 1 goes on to line 2", {a40}, a40, Branca(), 2, 0},
      {"wraps to line 2", {a40 + "bcdef"}, a40, Linha("bcdef"), 2, 5},
      {"both lines full", {a40 + b40}, a40, b40, 2, 40},
      {"past line 2 dropped", {a40 + b40 + "ccc"}, a40, b40, 2, 40},
      {"later text dropped when full", {a40 + b40, "X"}, a40, b40, 2, 40},
      {"CR after full display", {a40 + b40, "\rZ"}, a40, std::string(1, 'Z').append(b40, 1), 2, 1},
      {"CR returns to column 0", {"AB\rC"}, Linha("CB"), Branca(), 1, 1},
      {"LF keeps the column", {"AB\nC"}, Linha("AB"), Linha("  C"), 2, 3},
      {"LF stops at line 2", {"A\n\n\nB"}, Linha("A"), Linha(" B"), 2, 2},
      {"other control bytes ignored", {"A\x01\x07\x1b\x1f" "B"}, Linha("AB"), Branca(), 1, 2},
      {"empty text does nothing", {""}, Branca(), Branca(), 1, 0},
      {"Windows-1252 bytes kept", {"a\xe7\xe3o"}, Linha("a\xe7\xe3o"), Branca(), 1, 4},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Lumarq_KOVA_LimpaDisplay(0);
    for (const auto& texto : caso.textos) Lumarq_KOVA_EscreveDisplay(0, texto.c_str());
    EXPECT_EQ(sim::LinhaDisplay(0, 1), caso.linha1);
    EXPECT_EQ(sim::LinhaDisplay(0, 2), caso.linha2);
    const auto cursor = sim::LerCursor(0);
    EXPECT_EQ(cursor.linha, caso.linhaCursor);
    EXPECT_EQ(cursor.coluna, caso.colunaCursor);
  }
}

TEST_F(SimDisplay, NullTextDoesNothing) {
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, nullptr), 0);
  EXPECT_EQ(sim::LinhaDisplay(0, 1), Branca());
  EXPECT_EQ(sim::LerCursor(0).coluna, 0);
}

TEST_F(SimDisplay, PosicionaCursorOnlyWithinTheDisplay) {
  const struct {
    int linha;
    int coluna;
    bool move;
  } casos[] = {
      {1, 0, true},         {1, 39, true},        {2, 0, true},     {2, 39, true},   {0, 0, false},
      {3, 0, false},        {1, -1, false},       {1, 40, false},   {-1, 5, false},  {INT_MIN, INT_MIN, false},
      {INT_MAX, INT_MAX, false}, {2, INT_MAX, false}, {INT_MIN, 3, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("line " + std::to_string(caso.linha) + ", column " + std::to_string(caso.coluna));
    Lumarq_KOVA_LimpaDisplay(0);
    Lumarq_KOVA_PosicionaCursor(0, 2, 5);
    EXPECT_EQ(Lumarq_KOVA_PosicionaCursor(0, caso.linha, caso.coluna), caso.move ? 1 : 0);
    Lumarq_KOVA_EscreveDisplay(0, "#");
    const int linha = caso.move ? caso.linha : 2;
    const int coluna = caso.move ? caso.coluna : 5;
    EXPECT_EQ(sim::LinhaDisplay(0, linha)[coluna], '#');
    // The '#' advanced the cursor; from the last column of line 1 it went on to line 2.
    const bool foiParaALinha2 = linha == 1 && coluna == kColunas - 1;
    const auto cursor = sim::LerCursor(0);
    EXPECT_EQ(cursor.linha, foiParaALinha2 ? 2 : linha);
    EXPECT_EQ(cursor.coluna, foiParaALinha2 ? 0 : coluna + 1);
  }
}

TEST_F(SimDisplay, LimpaDisplayClearsAndGoesBackToTheStartKeepingTheStyle) {
  Lumarq_KOVA_EscreveDisplay(0, std::string(60, 'z').c_str());
  Lumarq_KOVA_ComandoGenerico(0, 15);
  Lumarq_KOVA_LimpaDisplay(0);
  EXPECT_EQ(sim::LinhaDisplay(0, 1), Branca());
  EXPECT_EQ(sim::LinhaDisplay(0, 2), Branca());
  const auto cursor = sim::LerCursor(0);
  EXPECT_EQ(cursor.linha, 1);
  EXPECT_EQ(cursor.coluna, 0);
  EXPECT_EQ(cursor.estilo, 15);
}

TEST_F(SimDisplay, ComandoGenericoChangesTheCursorStyle) {
  const struct {
    int comando;
    int estilo;
  } passos[] = {{15, 15}, {13, 15}, {16, 15}, {0, 15}, {-1, 15}, {14, 14}, {1, 14}, {15, 15}};
  // The style carries over from step to step. Only 14 and 15 change it, and unknown commands are
  // tried from both styles, so that ignoring one cannot be mistaken for a return to a default.
  for (const auto& passo : passos) {
    SCOPED_TRACE("command " + std::to_string(passo.comando));
    Lumarq_KOVA_ComandoGenerico(0, passo.comando);
    EXPECT_EQ(sim::LerCursor(0).estilo, passo.estilo);
  }
}

TEST_F(SimDisplay, EachTerminalHasItsOwn) {
  Lumarq_KOVA_EscreveDisplay(1, "um");
  Lumarq_KOVA_PosicionaCursor(2, 2, 10);
  Lumarq_KOVA_ComandoGenerico(3, 15);
  EXPECT_EQ(sim::LinhaDisplay(1, 1), Linha("um"));
  for (int outro : {0, 2, 3}) EXPECT_EQ(sim::LinhaDisplay(outro, 1), Branca());
  EXPECT_EQ(sim::LerCursor(1).coluna, 2);
  EXPECT_EQ(sim::LerCursor(2).coluna, 10);
  EXPECT_EQ(sim::LerCursor(0).estilo, 14);
  EXPECT_EQ(sim::LerCursor(3).estilo, 15);
}

TEST_F(SimFila, BytesAndPausesComeOutInOrder) {
  sim::EnfileiraBytes(0, "AB");
  sim::EnfileiraPausa(0, 2);
  sim::EnfileiraBytes(0, "C");
  // Two bytes, a pause of two and one byte make five entries: a pause takes one place for each
  // read it will answer with 0. The last two reads of the table give 'C' and then 0, and only the
  // unchanged count tells the empty queue from a pause.
  EXPECT_EQ(sim::Pendentes(0), 5);
  const struct {
    int byte;
    int pendentes;
  } leituras[] = {{'A', 4}, {'B', 3}, {0, 2}, {0, 1}, {'C', 0}, {0, 0}};
  for (const auto& leitura : leituras) {
    EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), leitura.byte);
    EXPECT_EQ(sim::Pendentes(0), leitura.pendentes);
  }
}

TEST_F(SimFila, BytesComeBackUnsignedAndZeroCountsAsAnEntry) {
  sim::EnfileiraBytes(0, Bytes({0xFF, 0x80, 0, 0xE7}));
  EXPECT_EQ(sim::Pendentes(0), 4);
  // 0xFF has to come back as 255. A byte passed through a signed char would come back as -1 and
  // fail here.
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0xFF);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0x80);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0xE7);
  EXPECT_EQ(sim::Pendentes(0), 0);
}

TEST_F(SimFila, PauseOfZeroOrLessQueuesNothing) {
  sim::EnfileiraPausa(0, 0);
  sim::EnfileiraPausa(0, -3);
  EXPECT_EQ(sim::Pendentes(0), 0);
}

TEST_F(SimFila, NoiseRepeatsWithoutConsumingUntilSwitchedOff) {
  sim::EnfileiraBytes(0, "AB");
  sim::DefineRuido(0, 0x55);
  // Noise goes ahead of the queue: five reads give five times 0x55 while A and B stay untouched,
  // and they come out in order once the noise is set to 0.
  EXPECT_EQ(Le(0, 5), std::string(5, 0x55));
  EXPECT_EQ(sim::Pendentes(0), 2);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 0) << "noise belongs to one terminal";
  Lumarq_KOVA_FechaComunicacao();
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0) << "nothing answers while closed";
  Lumarq_KOVA_IniciaComunicacao();
  sim::DefineRuido(0, 0);
  EXPECT_EQ(Le(0, 3), Bytes({'A', 'B', 0}));
}

TEST_F(SimFila, EachTerminalHasItsOwnQueue) {
  sim::EnfileiraBytes(0, "zero");
  sim::EnfileiraBytes(3, "tres");
  EXPECT_EQ(LeTudo(3), "tres");
  EXPECT_EQ(sim::Pendentes(0), 4);
  EXPECT_EQ(LeTudo(0), "zero");
}

TEST_F(SimLeitor, EachEventOfAnArmedReaderQueuesAndDisarms) {
  const struct {
    const char* nome;
    // One type holds both the lambdas, which carry the code to be read, and the plain control
    // functions. The bool tells whether the reader was armed and so took the event.
    std::function<bool(int)> evento;
    std::string bytes;
  } casos[] = {
      {"barcode", [](int t) { return sim::Leitura(t, "7891234567895"); }, Bytes({kStx}) + "7891234567895" + Bytes({kEtx})},
      {"CMC-7", [](int t) { return sim::Leitura(t, "<00100011<0180000125>123456789012:"); },
       Bytes({kStx}) + "<00100011<0180000125>123456789012:" + Bytes({kEtx})},
      {"ESC key", sim::TeclaEsc, Bytes({kEsc, kCr})},
      {"reader time-out", sim::TimeoutLeitor, Bytes({1, kCr})},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case has to arm the reader again because the event before it disarmed it. The second
    // try at the end of the loop must add nothing to the queue, so the next case starts clean.
    EXPECT_EQ(Lumarq_KOVA_LeituraCodigoBarras(2), 1);
    EXPECT_TRUE(sim::LeitorArmado(2));
    EXPECT_TRUE(caso.evento(2));
    EXPECT_FALSE(sim::LeitorArmado(2));
    EXPECT_EQ(LeTudo(2), caso.bytes);
    EXPECT_FALSE(caso.evento(2)) << "disarmed after one event";
    EXPECT_EQ(sim::Pendentes(2), 0);
  }
}

TEST_F(SimLeitor, WithoutArmingNoEventHappens) {
  EXPECT_FALSE(sim::Leitura(0, "123"));
  EXPECT_FALSE(sim::TeclaEsc(0));
  EXPECT_FALSE(sim::TimeoutLeitor(0));
  EXPECT_EQ(sim::Pendentes(0), 0);
}

TEST_F(SimLeitor, ArmingIsPerTerminalAndOnlyWhenItAnswers) {
  Lumarq_KOVA_LeituraCodigoBarras(1);
  EXPECT_FALSE(sim::LeitorArmado(0));
  // A reading sent to terminal 0, which is not armed, is turned down and must not use up the
  // arming of terminal 1.
  EXPECT_FALSE(sim::Leitura(0, "123"));
  EXPECT_TRUE(sim::LeitorArmado(1));

  EXPECT_EQ(Lumarq_KOVA_LeituraCodigoBarras(4), 0);
  EXPECT_FALSE(sim::LeitorArmado(4));
  Lumarq_KOVA_FechaComunicacao();
  EXPECT_EQ(Lumarq_KOVA_LeituraCodigoBarras(3), 0);
  EXPECT_FALSE(sim::LeitorArmado(3));
}

TEST_F(SimSerial, PortsSAndREachKeepTheirOwn) {
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 'A', 'S'), 1);
  // The values 0 and 0xFF check that the port keeps raw bytes: a zero neither ends the record nor
  // goes missing, and 0xFF is kept whole.
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 0, 'R'), 1);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 'B', 'S'), 1);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 0xFF, 'R'), 1);
  EXPECT_EQ(sim::Serial(1, 'S'), "AB");
  EXPECT_EQ(sim::Serial(1, 'R'), Bytes({0, 0xFF}));
  EXPECT_EQ(sim::Serial(0, 'S'), "");
}

TEST_F(SimSerial, OtherLettersAreRefused) {
  // Lower case letters do not count as their capitals. 0xD3 is 'S' with the high bit set and is
  // negative where char is signed, so the trace message goes through unsigned char to show 211.
  for (char porta : {'s', 'r', 'X', 'T', '\0', '\xD3'}) {
    SCOPED_TRACE(std::string("port ") + std::to_string(static_cast<unsigned char>(porta)));
    EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'q', porta), 0);
  }
  EXPECT_EQ(sim::Serial(0, 'S'), "");
  EXPECT_EQ(sim::Serial(0, 'R'), "");
}

TEST_F(SimSerial, RefusesTheNthCallAndThenForgets) {
  const struct {
    int enesima;
    std::vector<int> resultados;
    std::string enviados;
  } casos[] = {
      {1, {0, 1, 1, 1}, "bcd"},
      {3, {1, 1, 0, 1}, "abd"},
      {4, {1, 1, 1, 0}, "abc"},
      {0, {1, 1, 1, 1}, "abcd"},
      {-2, {1, 1, 1, 1}, "abcd"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("refuse call " + std::to_string(caso.enesima));
    // The port's record and any pending refusal last beyond one case, so both are reset here. With
    // 3, for example, a and b go out, c is refused and d goes out, leaving "abd".
    sim::Reinicia();
    Lumarq_KOVA_IniciaComunicacao();
    sim::RecusaSerial(caso.enesima);
    std::vector<int> resultados;
    for (char dado : std::string("abcd")) resultados.push_back(Lumarq_KOVA_EnviaSerial(0, dado, 'S'));
    EXPECT_EQ(resultados, caso.resultados);
    EXPECT_EQ(sim::Serial(0, 'S'), caso.enviados);
    EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'e', 'S'), 1) << "the schedule is cleared";
  }
}

TEST_F(SimSerial, RefusalCountsEveryCallAndZeroCancels) {
  sim::RecusaSerial(2);
  // The bad port letter is refused on its own account but still counts as the first call, so the
  // schedule falls on 'b'. Port S therefore ends up holding only "c".
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'a', 'X'), 0);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'b', 'S'), 0) << "the second call, refused by the schedule";
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'c', 'S'), 1);

  sim::RecusaSerial(1);
  sim::RecusaSerial(0);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'd', 'R'), 1);
  EXPECT_EQ(sim::Serial(0, 'S'), "c");
  EXPECT_EQ(sim::Serial(0, 'R'), "d");
}

TEST_F(SimSerial, RefusedWhileClosedOrWithTheTerminalAbsent) {
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(4, 'a', 'S'), 0);
  EXPECT_EQ(sim::Serial(4, 'S'), "");
  Lumarq_KOVA_FechaComunicacao();
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'a', 'S'), 0);
  EXPECT_EQ(sim::Serial(0, 'S'), "");
}

TEST_F(SimRastro, RecordsEveryFunctionWithArgumentsAndResultInOrder) {
  // Undoes the fixture's opening so the trace begins with a read made while closed. That read is
  // recorded with result 0 and leaves the K for the later one, while queuing the K is a control
  // function and is not recorded.
  sim::Reinicia();
  sim::EnfileiraBytes(1, "K");
  Lumarq_KOVA_LerBuffer(1);
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_SelecionaProtocolo(1);
  Lumarq_KOVA_LimpaDisplay(1);
  Lumarq_KOVA_EscreveDisplay(1, "Ola");
  Lumarq_KOVA_EscreveDisplay(1, "");
  Lumarq_KOVA_PosicionaCursor(1, 2, 39);
  Lumarq_KOVA_PosicionaCursor(1, 3, 0);
  Lumarq_KOVA_LerBuffer(1);
  Lumarq_KOVA_LerBuffer(1);
  Lumarq_KOVA_EnviaSerial(1, 0xE7, 'R');
  Lumarq_KOVA_EnviaSerial(6, 'a', 'S');
  Lumarq_KOVA_VersaoFirmware(-1);
  Lumarq_KOVA_ComandoGenerico(1, 15);
  Lumarq_KOVA_ComandoGenerico(1, 20);
  Lumarq_KOVA_LeituraCodigoBarras(1);
  Lumarq_KOVA_FechaComunicacao();
  Lumarq_KOVA_LimpaDisplay(1);

  const std::vector<Registro> esperados = {
      {KovaSim_LerBuffer, {1}, 0},
      {KovaSim_IniciaComunicacao, {}, 1},
      {KovaSim_SelecionaProtocolo, {1}, 1},
      {KovaSim_LimpaDisplay, {1}, 1},
      {KovaSim_EscreveDisplay, {1}, 1},
      {KovaSim_EscreveDisplay, {1}, 0},
      {KovaSim_PosicionaCursor, {1, 2, 39}, 1},
      {KovaSim_PosicionaCursor, {1, 3, 0}, 0},
      {KovaSim_LerBuffer, {1}, 'K'},
      {KovaSim_LerBuffer, {1}, 0},
      {KovaSim_EnviaSerial, {1, 0xE7, 'R'}, 1},
      {KovaSim_EnviaSerial, {6, 'a', 'S'}, 0},
      {KovaSim_VersaoFirmware, {-1}, 0},
      {KovaSim_ComandoGenerico, {1, 15}, 1},
      {KovaSim_ComandoGenerico, {1, 20}, 0},
      {KovaSim_LeituraCodigoBarras, {1}, 1},
      {KovaSim_FechaComunicacao, {}, 1},
      {KovaSim_LimpaDisplay, {1}, 0},
  };
  EXPECT_EQ(Registros(), esperados);
}

TEST_F(SimRastro, EscreveDisplayTextCutAt255WithTheWholeLength) {
  // The length is 254 + 2 + 44 = 300, and the cut at 255 falls between y and z, so keeping one
  // character too many or too few changes the last letter.
  const std::string longo = std::string(254, 'x') + "yz" + std::string(44, 'w');
  const std::string comControle = "A\rB\nC\x01";
  Lumarq_KOVA_EscreveDisplay(2, longo.c_str());
  Lumarq_KOVA_EscreveDisplay(2, comControle.c_str());
  Lumarq_KOVA_EscreveDisplay(2, nullptr);
  Lumarq_KOVA_LerBuffer(2);

  const auto chamadas = sim::Chamadas();
  ASSERT_EQ(chamadas.size(), 4u);
  const struct {
    // Tells a write without text from a call that has no text at all: the null write is recorded
    // with 1 and length 0, the read with 0.
    int temTexto;
    int tamanho;
    std::string texto;
  } esperados[] = {{1, 300, longo.substr(0, 255)}, {1, 6, comControle}, {1, 0, ""}, {0, 0, ""}};
  for (std::size_t i = 0; i < chamadas.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    EXPECT_EQ(chamadas[i].temTexto, esperados[i].temTexto);
    EXPECT_EQ(chamadas[i].tamanhoTexto, esperados[i].tamanho);
    EXPECT_EQ(std::string(chamadas[i].texto), esperados[i].texto);
  }
}

TEST_F(SimRastro, MillisecondsCountFromLoadAndOnlyGrow) {
  for (int i = 0; i < 50; ++i) Lumarq_KOVA_LerBuffer(0);
  FILETIME criacao, fim, nucleo, usuario, agora;
  ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &criacao, &fim, &nucleo, &usuario));
  GetSystemTimeAsFileTime(&agora);
  const auto emCentenasDeNanossegundos = [](FILETIME tempo) {
    // A FILETIME comes as two 32-bit halves and counts units of 100 nanoseconds. Joined into 64
    // bits, a difference divided by 10,000 gives milliseconds.
    return (static_cast<unsigned long long>(tempo.dwHighDateTime) << 32) | tempo.dwLowDateTime;
  };
  const auto vidaDoProcesso = (emCentenasDeNanossegundos(agora) - emCentenasDeNanossegundos(criacao)) / 10'000;

  const auto chamadas = sim::Chamadas();
  ASSERT_EQ(chamadas.size(), 50u);
  // Equal times are accepted, since many calls fit in one millisecond.
  for (std::size_t i = 1; i < chamadas.size(); ++i)
    EXPECT_LE(chamadas[i - 1].milissegundos, chamadas[i].milissegundos);
  // The library cannot have been loaded for longer than the process has lived, so that lifetime is
  // the upper limit. The extra second leaves room for differences between the clocks.
  EXPECT_LE(chamadas.back().milissegundos, vidaDoProcesso + 1000) << "counted from the library's load";
}

TEST_F(SimRastro, LimpaChamadasAndReadingOutOfRange) {
  Lumarq_KOVA_LerBuffer(0);
  Lumarq_KOVA_LerBuffer(1);
  KovaSimChamada chamada{};
  EXPECT_TRUE(LerChamada(1, &chamada));
  EXPECT_EQ(chamada.argumentos[0], 1);
  // With two calls recorded the valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_FALSE(LerChamada(2, &chamada));
  EXPECT_FALSE(LerChamada(-1, &chamada));
  sim::LimpaChamadas();
  EXPECT_EQ(TotalChamadas(), 0);
  EXPECT_FALSE(LerChamada(0, &chamada));
  Lumarq_KOVA_LerBuffer(3);
  EXPECT_EQ(TotalChamadas(), 1);
}

TEST_F(SimRastro, KeepsAtMostAMillionCallsDroppingTheOldest) {
  constexpr int kLimite = 1'000'000;
  constexpr int kAlem = 3;
  // The terminal number serves as a serial number, since reads from terminals that do not exist
  // are recorded too. After 1,000,003 calls, numbers 0 to 2 have been dropped, the oldest one kept
  // is 3 and the newest is 1,000,002.
  for (int terminal = 0; terminal < kLimite + kAlem; ++terminal) Lumarq_KOVA_LerBuffer(terminal);
  EXPECT_EQ(TotalChamadas(), kLimite);
  KovaSimChamada primeira{};
  KovaSimChamada ultima{};
  ASSERT_TRUE(LerChamada(0, &primeira));
  ASSERT_TRUE(LerChamada(kLimite - 1, &ultima));
  EXPECT_EQ(primeira.argumentos[0], kAlem);
  EXPECT_EQ(ultima.argumentos[0], kLimite + kAlem - 1);
  sim::LimpaChamadas();
}

// Two threads use the library at once, one reading terminal 0 while the other
// queues bytes for it and writes on terminal 1's display: every call reaches
// the trace and every queued byte is read exactly once.
TEST_F(SimRastro, TwoThreadsAtOnceLoseNoCallsAndNoBytes) {
  constexpr int kPorThread = 20000;
  std::atomic<int> prontas{0};
  // A starting gate: each thread announces itself and spins until both are there, so that neither
  // loop can finish before the other has begun.
  auto largada = [&] {
    ++prontas;
    while (prontas.load() < 2) std::this_thread::yield();
  };
  // A plain int is enough because only the reading thread changes it and the main thread looks at
  // it after the join.
  int lidos = 0;
  std::thread leitora([&] {
    largada();
    for (int i = 0; i < kPorThread; ++i)
      if (Lumarq_KOVA_LerBuffer(0) == 'x') ++lidos;
  });
  std::thread escritora([&] {
    largada();
    for (int i = 0; i < kPorThread; ++i) {
      sim::EnfileiraBytes(0, "x");
      Lumarq_KOVA_EscreveDisplay(1, "a");
    }
  });
  leitora.join();
  escritora.join();

  // Queuing leaves no trace, so only the 20,000 reads and the 20,000 display writes count, 40,000
  // in all.
  EXPECT_EQ(TotalChamadas(), 2 * kPorThread);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LerBuffer), kPorThread);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_EscreveDisplay), kPorThread);
  // How many reads find a byte depends on how the threads interleave, so no fixed number can be
  // expected of them. The sum of the bytes read and those still queued must be 20,000 whatever the
  // order.
  EXPECT_EQ(lidos + sim::Pendentes(0), kPorThread) << "read " << lidos;
}

}  // namespace

// A slow line: every one of the eleven functions spends the cost set, once
// per call, and nothing else does; Reinicia puts the cost back to 0.
TEST(SimCustoChamada, EachOfTheElevenFunctionsSpendsTheCostOnce) {
  std::vector<std::uint32_t> esperas;
  // Builds a network of its own, apart from the DLL, with a clock fixed at 0 and a wait function
  // that notes the cost instead of sleeping. The test is therefore exact and takes no real time.
  kova::Rede rede([] { return 0u; }, kova::Rede::kLimiteChamadas,
                  [&](std::uint32_t microssegundos) { esperas.push_back(microssegundos); });
  // The second entry closes communication, so the nine after it run against a line that does not
  // answer. They must spend the cost all the same.
  const std::function<void()> chamadas[] = {
      [&] { rede.IniciaComunicacao(); },         [&] { rede.FechaComunicacao(); },
      [&] { rede.SelecionaProtocolo(1); },       [&] { rede.LimpaDisplay(0); },
      [&] { rede.EscreveDisplay(0, "x"); },      [&] { rede.PosicionaCursor(0, 1, 0); },
      [&] { rede.LerBuffer(0); },                [&] { rede.EnviaSerial(0, 'x', 'S'); },
      [&] { rede.VersaoFirmware(0); },           [&] { rede.ComandoGenerico(0, 15); },
      [&] { rede.LeituraCodigoBarras(0); },
  };
  for (const auto& chamada : chamadas) chamada();
  EXPECT_TRUE(esperas.empty()) << "no cost at load";

  rede.DefineCustoChamada(2000);
  EXPECT_EQ(rede.CustoChamada(), 2000u);
  for (const auto& chamada : chamadas) chamada();
  // One entry of 2000 for each call in the table. A function that skipped the cost or spent it
  // twice would change the length.
  EXPECT_EQ(esperas, std::vector<std::uint32_t>(std::size(chamadas), 2000u));

  esperas.clear();
  rede.EnfileiraBytes(0, std::vector<unsigned char>{'a'});
  rede.DefineRuido(1, 'r');
  rede.Leitura(0, "7");
  rede.Consulta(0);
  EXPECT_TRUE(esperas.empty()) << "the control functions cost nothing";

  rede.Reinicia();
  EXPECT_EQ(rede.CustoChamada(), 0u);
  rede.LerBuffer(0);
  EXPECT_TRUE(esperas.empty());
}

// The cost is spent with every hold of the network's lock let go, the
// caller's included, and the call is done after it: what another thread
// queued during the cost is what the call reads, and the caller holds the
// lock again once the call returns.
TEST(SimCustoChamada, TheCostIsSpentWithTheLockLetGoAndTheCallDoneAfterIt) {
  // The wait function needs the network it is being passed to, so it reaches it through this
  // pointer. That is set before any cost is, and until then the function is not called.
  kova::Rede* esta = nullptr;
  bool livreNoCusto = false;
  kova::Rede rede([] { return 0u; }, kova::Rede::kLimiteChamadas, [&](std::uint32_t) {
    // The attempt has to come from another thread, because the thread that holds the lock may take
    // it again and would prove nothing.
    std::thread outra([&] {
      const auto trava = esta->TentaTravar();
      livreNoCusto = trava.owns_lock();
      if (livreNoCusto) esta->EnfileiraBytes(0, std::vector<unsigned char>{'z'});
    });
    // Joining here means the 'z' is in the queue before the cost ends, so the read that follows
    // has to find it.
    outra.join();
  });
  esta = &rede;
  rede.IniciaComunicacao();
  // Set after the opening, so the read below is the only call that runs the wait function.
  rede.DefineCustoChamada(300'000);
  const auto trava = rede.Trava();
  const auto deNovo = rede.Trava();  // held twice, as a panel reacting to its own messages may
  EXPECT_EQ(rede.LerBuffer(0), 'z') << "the byte queued during the cost";
  EXPECT_TRUE(livreNoCusto);
  // Starts as true so that the false expected below can only come from the other thread's failed
  // attempt.
  bool livreDepois = true;
  std::thread([&] { livreDepois = rede.TentaTravar().owns_lock(); }).join();
  EXPECT_FALSE(livreDepois) << "the caller's holds are back";
}

// A lock for the line that sets an event when a thread has to wait for it.
class LinhaQueAvisa final : public kova::Fechadura {
 public:
  // The handle is borrowed, not owned: whoever makes the lock keeps the event open for as long as
  // the lock may be used.
  explicit LinhaQueAvisa(HANDLE esperou) : esperou_(esperou) {}
  // A failed try means that another thread holds the lock, so the event is set just before this
  // one blocks. The owner locking again gets through at once, as the mutex is recursive, and sets
  // nothing.
  void lock() override {
    if (mutex_.try_lock()) return;
    SetEvent(esperou_);
    mutex_.lock();
  }
  void unlock() override { mutex_.unlock(); }
  bool try_lock() override { return mutex_.try_lock(); }

 private:
  HANDLE esperou_;
  std::recursive_mutex mutex_;
};

// The program's calls still go one at a time, in the order they came: a
// call that comes while another spends its cost waits for its turn, even
// with no cost of its own, and is recorded after it.
TEST(SimCustoChamada, ACallThatComesDuringAnothersCostWaitsItsTurn) {
  // A manual-reset event that starts unset: once a thread has had to wait it stays set, so it does
  // not matter whether the signal comes before or after the wait for it. It is declared before the
  // network and so closed after it.
  const std::unique_ptr<void, decltype(&CloseHandle)> esperou(CreateEventW(nullptr, TRUE, FALSE, nullptr), &CloseHandle);
  kova::Rede* esta = nullptr;
  std::thread segunda;
  kova::Rede rede(
      [] { return 0u; }, kova::Rede::kLimiteChamadas,
      [&](std::uint32_t) {
        // The wait function starts the second thread only once. Should it run again, it returns at
        // once instead of replacing a thread that is still running.
        if (segunda.joinable()) return;
        {
          // Possible only because the network's lock is free during the cost. The block lets it go
          // again before the second thread starts, since that thread needs it to make its call.
          const auto trava = esta->Trava();
          esta->DefineCustoChamada(0);
        }
        segunda = std::thread([&] {
          const auto trava = esta->Trava();
          esta->LimpaDisplay(1);
        });
        // Keeps the first call inside its cost until the second one has reached the line and found
        // it taken. The limit of ten seconds turns a missing signal into a failed expectation
        // instead of a test that hangs.
        EXPECT_EQ(WaitForSingleObject(esperou.get(), 10000), WAIT_OBJECT_0) << "the second call waits at the line";
      },
      {}, {}, std::make_unique<LinhaQueAvisa>(esperou.get()));
  esta = &rede;
  rede.DefineCustoChamada(1000);
  {
    // Both threads make their call while holding the network's lock, so a call waiting at the line
    // must not keep it, or the first could never finish. The block ends before the join for the
    // same reason: the second thread still needs the lock.
    const auto trava = rede.Trava();
    rede.LerBuffer(0);
  }
  segunda.join();
  ASSERT_EQ(rede.Chamadas().size(), 2u);
  EXPECT_EQ(rede.Chamadas()[0].funcao, KovaSim_LerBuffer);
  EXPECT_EQ(rede.Chamadas()[1].funcao, KovaSim_LimpaDisplay);
}

// Counts come from indexes kept as calls come in, leave the full journal and
// are cleared: they always agree with a walk of the journal.
TEST(SimContagem, CountsAgreeWithTheJournalAsItFillsOverflowsAndIsCleared) {
  constexpr std::size_t kLimite = 7;
  kova::Rede rede([] { return 0u; }, kLimite);
  // Counts each combination a second time by walking the journal and compares the result with
  // Conta, so no expected numbers have to be worked out by hand at each stage.
  const auto confere = [&](const char* quando) {
    SCOPED_TRACE(quando);
    const std::uint64_t primeira = rede.PrimeiraChamada();
    // The starting points lie before the calls already dropped, at the oldest one kept, inside the
    // journal, at the total and beyond it. The last must count nothing.
    for (std::uint64_t desde : {std::uint64_t{1}, primeira, primeira + 2, rede.TotalChamadas(), rede.TotalChamadas() + 5}) {
      for (const std::optional<KovaSimFuncao> funcao :
           {std::optional<KovaSimFuncao>(), std::optional(KovaSim_LerBuffer), std::optional(KovaSim_EnviaSerial),
            std::optional(KovaSim_IniciaComunicacao)}) {
        for (const std::optional<int> terminal : {std::optional<int>(), std::optional(0), std::optional(1), std::optional(9)}) {
          std::uint64_t andando = 0;
          for (std::size_t i = 0; i < rede.Chamadas().size(); ++i) {
            const kova::Chamada& chamada = rede.Chamadas()[i];
            // The entry at index i has the number primeira + i. Numbers are not given out again as
            // old calls leave, so a starting point refers to the same call after the journal
            // overflows.
            if (primeira + i < desde || (funcao && chamada.funcao != *funcao)) continue;
            // A call that names no terminal, such as IniciaComunicacao, counts only when no
            // terminal is asked for. Its first argument slot must not be taken for a terminal
            // number.
            if (terminal && (!kova::NomeiaTerminal(chamada.funcao) || chamada.argumentos[0] != *terminal)) continue;
            ++andando;
          }
          EXPECT_EQ(rede.Conta(funcao, terminal, desde), andando)
              << "desde " << desde << " funcao " << (funcao ? *funcao : 0) << " terminal " << (terminal ? *terminal : -1);
        }
      }
    }
  };
  rede.IniciaComunicacao();
  rede.LerBuffer(0);
  rede.EnviaSerial(1, 'a', 'S');
  confere("filling");
  // Adds ten reads and four sends, for i = 0, 3, 6 and 9, to the three calls made before. That
  // makes 17, of which the newest seven stay and ten have to leave the indexes as well as the
  // journal.
  for (int i = 0; i < 10; ++i) {
    rede.LerBuffer(i % 2);
    if (i % 3 == 0) rede.EnviaSerial(0, 'b', 'R');
  }
  ASSERT_EQ(rede.Chamadas().size(), kLimite);
  confere("full, the oldest calls dropped");
  rede.LimpaChamadas();
  confere("cleared");
  // Filling starts again after the clearing, which would show indexes still pointing at calls that
  // are gone.
  rede.LerBuffer(1);
  confere("after the clearing");
  rede.Reinicia();
  confere("after a reset");
}

// Through the DLL the cost is real time: calls can only take longer than it.
TEST_F(Sim, ASetCostMakesEveryCallAtLeastThatSlow) {
  EXPECT_EQ(sim::CustoChamada(), 0);
  // A negative cost leaves 0 in force and is not read back as given.
  sim::DefineCustoChamada(-5);
  EXPECT_EQ(sim::CustoChamada(), 0);
  constexpr int kCustoUs = 3000;
  constexpr int kChamadas = 20;
  sim::DefineCustoChamada(kCustoUs);
  EXPECT_EQ(sim::CustoChamada(), kCustoUs);
  LARGE_INTEGER frequencia, inicio, fim;
  QueryPerformanceFrequency(&frequencia);
  QueryPerformanceCounter(&inicio);
  // Communication was never opened, so these reads go unanswered, yet each one spends the cost and
  // is recorded.
  for (int i = 0; i < kChamadas; ++i) Lumarq_KOVA_LerBuffer(0);
  QueryPerformanceCounter(&fim);
  const double microssegundos = double(fim.QuadPart - inicio.QuadPart) * 1e6 / double(frequencia.QuadPart);
  // Twenty calls of 3000 microseconds take at least 60,000. Only the lower limit is checked,
  // because a busy machine can stretch a wait by any amount.
  EXPECT_GE(microssegundos, double(kCustoUs) * kChamadas);
  EXPECT_EQ(TotalChamadas(), kChamadas);

  sim::Reinicia();
  EXPECT_EQ(sim::CustoChamada(), 0);
}
