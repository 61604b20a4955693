// The barcode/CMC-7 reading: arming and disarming, the frame, the ESC key,
// the terminal's time-out byte and the software time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Formulario.h"

namespace {

// Drives the form's barcode reading against the simulated terminal: bytes are queued, Timer1 is
// ticked by hand and the clock is moved by the test. A tick takes a byte into BufferResposta,
// which starts as ">" and gains "<" when an ETX ends the reading; Timer1's Tag tells whether an
// STX has opened a frame. A reading can also end by ESC, by the byte 1 or by the software
// time-out, and these leave a box and another caption instead of a log line. Arma clears the
// recorded calls, so call counts start after the arming.
constexpr int kTerminal = 2;
const std::wstring kArmar = L"Ativar Leitura Código Barras/CMC-7";
const std::wstring kDesarmar = L"Desativar Leitura Código Barras/CMC-7";
// The caption left by a reading that ended without a code. It lacks the "/CMC-7" of kArmar, which
// a click that disarms sets, so the tests can tell the two stops apart.
const std::wstring kSemCodigo = L"Ativar Leitura Código Barras";

const vcl::TCaixaMensagem kCaixaEsc{L"Abortado através da tecla ESC !", L"Atenção", MB_OK | MB_ICONINFORMATION};
const vcl::TCaixaMensagem kCaixaTimeoutTerminal{L"Timeout na leitura dos dados !", L"Atenção", MB_OK | MB_ICONERROR};
const vcl::TCaixaMensagem kCaixaTimeoutSoftware{L"Timeout na leitura - Software !", L"Atenção", MB_OK | MB_ICONERROR};

class LeituraLeitor : public Formulario {
 protected:
  void SetUp() override {
    Formulario::SetUp();
    IniciaNoTerminal(kTerminal);
  }

  // Arms the reader and forgets the calls made so far.
  void Arma() {
    Clica(form().btnLerLeitor);
    sim::LimpaChamadas();
  }


  // Caption and timer are checked together because the caption alone proves nothing: it still
  // reads kDesarmar after a finished frame has stopped the timer.
  void EsperaLeituraEmCurso() {
    EXPECT_TRUE(form().Timer1->Enabled());
    EXPECT_EQ(form().btnLerLeitor->Caption(), kDesarmar);
    EXPECT_TRUE(caixas_.empty());
  }

  // Stopped by the reader itself, outside any frame.
  void EsperaParadoPeloLeitor(const std::wstring& legenda) {
    EXPECT_FALSE(form().Timer1->Enabled());
    EXPECT_EQ(form().Timer1->Tag, 0);
    // Stopping leaves the handler attached. Two events are equal when both the object and the
    // method are the same.
    EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::LerRespostaLeitor));
    EXPECT_EQ(form().btnLerLeitor->Caption(), legenda);
  }
};

}  // namespace

// The form is put in a state that differs from a fresh one, with Tag at 1 and the clock 5 s
// further on, so that the checks show arming sets these values itself and does not just find them
// right. The calls are cleared before the click, hence exactly one is expected.
TEST_F(LeituraLeitor, ArmingSetsUpTheReadingAndArmsTheTerminalsReader) {
  form().Timer1->Tag = 1;  // left inside a frame by an earlier reading
  AvancaRelogio(5'000);
  sim::LimpaChamadas();
  Clica(form().btnLerLeitor);

  EXPECT_FALSE(ModoTeclado);
  EXPECT_EQ(form().btnLerLeitor->Caption(), kDesarmar);
  EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::LerRespostaLeitor));
  EXPECT_EQ(form().Timer1->Interval(), 10u);
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_TRUE(form().Timer1->Ativo());
  EXPECT_EQ(form().Timer1->Tag, 0) << "arming starts outside any frame";
  EXPECT_EQ(BufferResposta, ">");
  EXPECT_EQ(InicioLeitura.milissegundos, vcl::Now().milissegundos);
  const auto chamadas = sim::Chamadas();
  ASSERT_EQ(chamadas.size(), 1u);
  EXPECT_EQ(chamadas[0].funcao, KovaSim_LeituraCodigoBarras);
  EXPECT_EQ(chamadas[0].argumentos[0], kTerminal);
  EXPECT_TRUE(sim::LeitorArmado(kTerminal));
  EXPECT_TRUE(caixas_.empty());
}

// What the terminal sends after arming, and where the frame leaves the reading.
struct Quadro {
  const char* nome;
  std::string antes;   // bytes queued first
  int pausa;           // then reads that find nothing pending
  std::string depois;  // then these bytes
  std::string buffer;  // BufferResposta at the end
  std::string linha;   // the line the log gains
};

// GoogleTest finds this by its name and prints the case's name in failures, not a dump of the
// struct's bytes.
void PrintTo(const Quadro& quadro, std::ostream* saida) { *saida << quadro.nome; }

class QuadrosDoLeitor : public LeituraLeitor, public ::testing::WithParamInterface<Quadro> {};

// Pauses cost ticks as bytes do. PausaNoQuadro takes 1 byte, 1 pause and 2 bytes, so 4 ticks and 4
// LerBuffer calls. Its pause falls inside the frame and is stored as a zero byte, which the buffer
// keeps and the log line drops.
TEST_P(QuadrosDoLeitor, AFrameEndsTheReadingAndIsWrittenInTheLog) {
  const Quadro& q = GetParam();
  Arma();
  form().mmoMensagem->SetText("antes");
  sim::EnfileiraBytes(kTerminal, q.antes);
  sim::EnfileiraPausa(kTerminal, q.pausa);
  sim::EnfileiraBytes(kTerminal, q.depois + "Z");  // Z: after the frame, never taken

  const int ticks = TicksAteParar();
  EXPECT_EQ(ticks, static_cast<int>(q.antes.size() + q.pausa + q.depois.size())) << "one byte per tick";
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LerBuffer), ticks);
  EXPECT_EQ(sim::Pendentes(kTerminal), 1);
  EXPECT_EQ(BufferResposta, q.buffer);
  EsperaParadoPeloLeitor(kDesarmar);
  // A log that ends in text gets the line break before the new line. The empty log of the scan
  // test further down gets it after the line instead.
  EXPECT_EQ(form().mmoMensagem->Text(), "antes\r\n" + q.linha);
  EXPECT_TRUE(caixas_.empty());
}

using namespace std::string_literals;

// Literals such as "\x02" "AB\x03" are split because a hex escape swallows the hex digits that
// follow it, and ">\0A<" needs the s suffix to keep what follows its zero byte. The cases fix the
// frame's rules: bytes and pauses before the STX are dropped, an ETX ends the reading even with no
// STX, and a second STX is data.
INSTANTIATE_TEST_SUITE_P(
    Quadros, QuadrosDoLeitor,
    ::testing::Values(Quadro{"Simples", "\x02" "AB\x03", 0, "", ">AB<", ">AB<"},
                      Quadro{"PausaNoQuadro", "\x02", 1, "A\x03", ">\0A<"s, ">A<"},
                      Quadro{"BytesAntesDoStx", "A\x02", 0, "B\x03", ">B<", ">B<"},
                      Quadro{"EtxSemStx", "", 1, "\x03", "><", "><"},
                      Quadro{"SegundoStx", "\x02" "A\x02" "B\x03", 0, "", ">A\x02" "B<", ">A[02]B<"},
                      Quadro{"BytesDeControle", "\x02" "12\r\n\x7f\xe9\x03", 0, "", ">12\r\n\x7f\xe9<",
                             ">12[0D][0A]\x7f\xe9<"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(LeituraLeitor, AScanOfTheTerminalIsReadWhole) {
  Arma();
  ASSERT_TRUE(sim::Leitura(kTerminal, "7891234567895"));
  TicksAteParar();
  EXPECT_EQ(BufferResposta, ">7891234567895<");
  EXPECT_EQ(form().mmoMensagem->Text(), ">7891234567895<\r\n");
  EsperaParadoPeloLeitor(kDesarmar);
}

// Answers that end a reading without a code: each box in order, and how many
// bytes the one tick took.
struct FimSemCodigo {
  const char* nome;
  std::string bytes;
  std::string buffer;
  // Counted over the whole reading. EscNoQuadro takes 4: the STX, the A, the ESC and the Q after
  // it, which goes in the same tick as the ESC and is not stored.
  int bytesTomados;
  std::vector<vcl::TCaixaMensagem> caixas;
};

void PrintTo(const FimSemCodigo& fim, std::ostream* saida) { *saida << fim.nome; }

class FinsSemCodigo : public LeituraLeitor, public ::testing::WithParamInterface<FimSemCodigo> {};

// The byte after an ESC or a 1 is taken along with it, so the Z is what stays queued. In
// EscSeguidoDe1 the byte that follows the ESC is itself a 1: it brings a second box and takes the
// Q as well, 3 bytes in all.
TEST_P(FinsSemCodigo, TheReadingStopsAndSaysWhy) {
  const FimSemCodigo& f = GetParam();
  Arma();
  sim::EnfileiraBytes(kTerminal, f.bytes + "Z");
  TicksAteParar();

  EXPECT_EQ(caixas_, f.caixas);
  EsperaParadoPeloLeitor(kSemCodigo);
  EXPECT_EQ(BufferResposta, f.buffer) << "no closing <";
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LerBuffer), f.bytesTomados);
  EXPECT_EQ(sim::Pendentes(kTerminal), 1);
  EXPECT_EQ(form().mmoMensagem->Text(), "") << "only a finished reading is written in the log";
}

// Outside a frame the ESC or the 1 leaves the buffer at ">"; inside one it is stored before the
// reading stops, as in ">A\x1b".
INSTANTIATE_TEST_SUITE_P(
    Fins, FinsSemCodigo,
    ::testing::Values(FimSemCodigo{"Esc", "\x1b" "Q", ">", 2, {kCaixaEsc}},
                      FimSemCodigo{"EscNoQuadro", "\x02" "A\x1b" "Q", ">A\x1b", 4, {kCaixaEsc}},
                      FimSemCodigo{"EscSeguidoDeEtx", "\x1b\x03", ">", 2, {kCaixaEsc}},
                      FimSemCodigo{"EscSeguidoDeEsc", "\x1b\x1b", ">", 2, {kCaixaEsc}},
                      FimSemCodigo{"EscSeguidoDe1", "\x1b\x01" "Q", ">", 3, {kCaixaEsc, kCaixaTimeoutTerminal}},
                      FimSemCodigo{"Byte1", "\x01" "Q", ">", 2, {kCaixaTimeoutTerminal}},
                      FimSemCodigo{"Byte1NoQuadro", "\x02" "A\x01" "Q", ">A\x01", 4, {kCaixaTimeoutTerminal}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(LeituraLeitor, TheTerminalsEscKeyAndTimeOutAreReportedByTheirBoxes) {
  Arma();
  ASSERT_TRUE(sim::TeclaEsc(kTerminal));
  TicksAteParar();
  EXPECT_EQ(caixas_, (std::vector{kCaixaEsc}));
  EXPECT_EQ(sim::Pendentes(kTerminal), 0) << "the CR after the ESC is taken with it";

  caixas_.clear();
  Clica(form().btnLerLeitor);
  EXPECT_EQ(form().btnLerLeitor->Caption(), kDesarmar) << "a new reading after one ended without a code";
  ASSERT_TRUE(sim::TimeoutLeitor(kTerminal));
  TicksAteParar();
  EXPECT_EQ(caixas_, (std::vector{kCaixaTimeoutTerminal}));
  EXPECT_EQ(sim::Pendentes(kTerminal), 0);
}

// The elapsed time is cut to whole seconds: 60,999 ms counts as 60 and goes on waiting, one more
// millisecond makes 61 and stops the reading.
TEST_F(LeituraLeitor, NoAnswerTimesOutAtSixtyOneWholeSeconds) {
  Arma();
  form().Timer1->Tick();
  AvancaRelogio(60'999);
  form().Timer1->Tick();
  EsperaLeituraEmCurso();

  AvancaRelogio(1);
  form().Timer1->Tick();
  EsperaParadoPeloLeitor(kSemCodigo);
  EXPECT_EQ(caixas_, (std::vector{kCaixaTimeoutSoftware}));
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LerBuffer), 3);
}

// The tick reads before it looks at the clock: the third one still stores the B and then times
// out, leaving the ETX queued. The distance from the start counts without its sign, so -61,000 ms
// is 61 seconds.
TEST_F(LeituraLeitor, AFrameStillRunningAtSixtyOneSecondsTimesOut) {
  Arma();
  sim::EnfileiraBytes(kTerminal, "\x02" "AB\x03");
  form().Timer1->Tick();
  form().Timer1->Tick();
  AvancaRelogio(-61'000);  // the clock set back counts as well
  form().Timer1->Tick();
  EsperaParadoPeloLeitor(kSemCodigo);
  EXPECT_EQ(BufferResposta, ">AB");
  EXPECT_EQ(caixas_, (std::vector{kCaixaTimeoutSoftware}));
}

// A reading that the terminal ended in the tick (ETX, ESC, the byte 1) is
// not also a software time-out, however late that tick or its box is.
TEST_F(LeituraLeitor, AReadingEndedByTheTerminalIsNotAlsoASoftwareTimeOut) {
  for (const std::string bytes : {"\x03", "\x1b", "\x01"}) {
    SCOPED_TRACE(static_cast<int>(bytes[0]));
    caixas_.clear();
    Arma();
    sim::EnfileiraBytes(kTerminal, bytes);
    // The clock passes the limit before the tick that reads the ending byte, so that one tick
    // meets both reasons to stop and the terminal's must win.
    AvancaRelogio(61'000);
    TicksAteParar();
    EXPECT_EQ(caixas_.size(), bytes == "\x03" ? 0u : 1u);
    for (const auto& caixa : caixas_) EXPECT_NE(caixa.texto, kCaixaTimeoutSoftware.texto);
  }
  EXPECT_EQ(form().btnLerLeitor->Caption(), kSemCodigo);
}

TEST_F(LeituraLeitor, AnEscBoxLeftOpenPastTheLimitIsNotFollowedByASoftwareTimeOut) {
  // This hook replaces the one that records boxes, so it has to store the box itself. It moves the
  // clock while the box is open, which puts any time check made after the box past the limit.
  vcl::Application->DefineMessageBoxHook([this](const vcl::TCaixaMensagem& caixa) {
    caixas_.push_back(caixa);
    AvancaRelogio(120'000);  // the operator takes two minutes to close it
    return IDOK;
  });
  Arma();
  sim::EnfileiraBytes(kTerminal, "\x02" "A\x1b");
  TicksAteParar();
  EXPECT_EQ(caixas_, (std::vector{kCaixaEsc}));
}

// The click stops the timer and changes the caption, nothing else. The start time is saved and the
// clock moved on 1 s first, so a click that restarted the reading would show in InicioLeitura.
TEST_F(LeituraLeitor, AClickDisarmsWithoutTellingTheTerminal) {
  Arma();
  sim::EnfileiraBytes(kTerminal, "\x02" "A");
  form().Timer1->Tick();
  form().Timer1->Tick();
  const auto inicio = InicioLeitura.milissegundos;
  sim::LimpaChamadas();
  AvancaRelogio(1'000);

  Clica(form().btnLerLeitor);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().btnLerLeitor->Caption(), kArmar);
  EXPECT_FALSE(ModoTeclado);
  EXPECT_EQ(form().Timer1->Tag, 1) << "the frame it cut stays open";
  EXPECT_EQ(BufferResposta, ">A");
  EXPECT_EQ(InicioLeitura.milissegundos, inicio);
  EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::LerRespostaLeitor));
  EXPECT_EQ(form().Timer1->Interval(), 10u);
  EXPECT_TRUE(sim::Chamadas().empty());
  EXPECT_TRUE(caixas_.empty());
}

// Had the cut frame stayed open, the next reading would store "junk" and the STX as data. The
// result ">B<" shows that arming closes it.
TEST_F(LeituraLeitor, AFrameCutShortLeavesNothingForTheNextReading) {
  Arma();
  sim::EnfileiraBytes(kTerminal, "\x02" "A");
  form().Timer1->Tick();
  form().Timer1->Tick();
  Clica(form().btnEncerraComunicacao);  // stops the reading inside its frame
  Clica(form().btnIniciaComunicacao);

  Arma();
  sim::EnfileiraBytes(kTerminal, "junk\x02" "B\x03");
  TicksAteParar();
  EXPECT_EQ(BufferResposta, ">B<");
  EXPECT_EQ(form().mmoMensagem->Text(), ">B<\r\n");
}

// The caption still offers to disarm although the timer has stopped. The click goes by the timer,
// so it arms at once; the single call counted is this second arming, as Arma cleared the first.
TEST_F(LeituraLeitor, AFinishedReadingIsArmedAgainByTheNextClick) {
  Arma();
  sim::EnfileiraBytes(kTerminal, "\x02" "A\x03");
  TicksAteParar();
  ASSERT_EQ(form().btnLerLeitor->Caption(), kDesarmar);

  Clica(form().btnLerLeitor);
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_EQ(form().btnLerLeitor->Caption(), kDesarmar);
  EXPECT_EQ(BufferResposta, ">");
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LeituraCodigoBarras), 1);
}

// Arming sets up the timer and the buffer before it converts the terminal's number, so the failed
// conversion leaves a running reading that has not reached the terminal. A tick fails at the same
// conversion before its time check, which is why 61 s pass without a time-out.
TEST_F(LeituraLeitor, ATerminalNumberThatIsNotANumberKeepsTheReadingWaiting) {
  Escreve(form().txtIdTerminal, L"dois");
  Clica(form().btnLerLeitor);
  EXPECT_TRUE(form().Timer1->Enabled()) << "the arming ends at its call, the reading runs";
  EXPECT_EQ(BufferResposta, ">");
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LeituraCodigoBarras), 0);
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, L"'dois' is not a valid integer value.");

  sim::LimpaChamadas();
  AvancaRelogio(61'000);
  form().Timer1->Tick();
  form().Timer1->Tick();
  EXPECT_TRUE(sim::Chamadas().empty());
  EXPECT_TRUE(form().Timer1->Enabled()) << "no time-out while the number cannot be read";
  EXPECT_EQ(caixas_.size(), 1u) << "reported once for the reading";

  // The time still counts from the arming, so the first tick with a readable number finds the 61 s
  // already gone and stops the reading.
  Escreve(form().txtIdTerminal, L"2");
  form().Timer1->Tick();
  EsperaParadoPeloLeitor(kSemCodigo);
  EXPECT_EQ(caixas_.back(), kCaixaTimeoutSoftware);
}
