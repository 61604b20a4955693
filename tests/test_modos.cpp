// The rules between the three readings that share Timer1: who takes the
// timer over, who only stops it, and what a stop leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Formulario.h"

namespace {

// Crosses the keyboard reading, the barcode reading and the data query, which share one timer, one
// buffer and the frame mark in Timer1's Tag. The two toggle buttons stop whatever is running and
// start their own reading at a click that finds the timer stopped; the query's button takes a
// running timer over. What runs is known from the timer's Enabled and OnTimer, not from the
// captions, which can stay behind. The interval also outlives the reading that set it, so earlier
// clicks decide how fast the keyboard reading ticks.
constexpr int kTerminal = 1;
const std::wstring kTecladoAtivar = L"Ativar Leitura Teclado/CCD";
const std::wstring kTecladoDesativar = L"Desativar Leitura Teclado/CCD";
const std::wstring kLeitorAtivar = L"Ativar Leitura Código Barras/CMC-7";
const std::wstring kLeitorDesativar = L"Desativar Leitura Código Barras/CMC-7";

using Rotina = void (TfrmPrincipal::*)(vcl::TObject*);

// Clica is made public here because the functions in kLeituras call it from outside the fixture.
class Modos : public Formulario {
 public:
  using Formulario::Clica;

 protected:
  void SetUp() override {
    Formulario::SetUp();
    IniciaNoTerminal(kTerminal);
  }

  vcl::TNotifyEvent Evento(Rotina rotina) { return {&form(), rotina}; }

  void EsperaRodando(Rotina rotina, unsigned intervalo) {
    EXPECT_TRUE(form().Timer1->Enabled());
    EXPECT_TRUE(form().Timer1->Ativo());
    EXPECT_EQ(form().Timer1->OnTimer(), Evento(rotina));
    EXPECT_EQ(form().Timer1->Interval(), intervalo);
  }
};

// A reading under way, part of its frame already taken where it has one.
struct Leitura {
  const char* nome;
  // Takes the form as an argument because the table is built once, before the tests, while the
  // form belongs to the running test.
  std::function<void(TfrmPrincipal&)> inicia;
  Rotina rotina;
};

// One of the two reading toggles.
struct Alternador {
  const char* nome;
  // A pointer to a member, not a button: it is applied to the current test's form with
  // form().*alternador.botao.
  vcl::TButton* TfrmPrincipal::*botao;
  std::wstring legendaParado;
  bool modoTeclado;
  Rotina rotina;
  unsigned intervalo;  // set by its own start; 0: it keeps the timer's
};

// The functions stop in mid-reading on purpose. The barcode one ticks twice, for the STX and the
// A, which leaves Tag at 1 and ">A" in the buffer; the query one ticks four times and its timer
// must still be running, as the test asserts before going on.
const Leitura kLeituras[] = {
    {"Teclado",
     [](TfrmPrincipal& f) {
       Modos::Clica(f.btnLerTeclado);
       sim::EnfileiraBytes(kTerminal, "9");
       f.Timer1->Tick();
     },
     &TfrmPrincipal::Timer1Timer},
    {"Leitor",
     [](TfrmPrincipal& f) {
       Modos::Clica(f.btnLerLeitor);
       sim::EnfileiraBytes(kTerminal, "\x02" "A");
       f.Timer1->Tick();
       f.Timer1->Tick();
     },
     &TfrmPrincipal::LerRespostaLeitor},
    {"Consulta",
     [](TfrmPrincipal& f) {
       Modos::Clica(f.btnStatus);
       for (int i = 0; i < 4; ++i) f.Timer1->Tick();
     },
     &TfrmPrincipal::LerRespostaStatus},
};

const Alternador kAlternadores[] = {
    {"Teclado", &TfrmPrincipal::btnLerTeclado, kTecladoAtivar, true, &TfrmPrincipal::Timer1Timer, 0},
    {"Leitor", &TfrmPrincipal::btnLerLeitor, kLeitorAtivar, false, &TfrmPrincipal::LerRespostaLeitor, 10},
};

void PrintTo(const Leitura& leitura, std::ostream* saida) { *saida << leitura.nome; }
void PrintTo(const Alternador& alternador, std::ostream* saida) { *saida << alternador.nome; }

class ToggleDuranteLeitura : public Modos,
                             public ::testing::WithParamInterface<std::tuple<Leitura, Alternador>> {};

// Tag, buffer, log and start time are copied before the first click, so it can be shown to change
// none of them even when the reading it stops belongs to another button. It does set the clicked
// button's caption and ModoTeclado.
TEST_P(ToggleDuranteLeitura, StopsWhateverRunsAndStartsItsOwnOnlyAtTheNextClick) {
  const auto& [leitura, alternador] = GetParam();
  vcl::TButton* botao = form().*alternador.botao;
  leitura.inicia(form());
  ASSERT_TRUE(form().Timer1->Enabled());
  ASSERT_EQ(form().Timer1->OnTimer(), Evento(leitura.rotina));
  const int tag = form().Timer1->Tag;
  const std::string buffer = BufferResposta;
  const std::string log = form().mmoMensagem->Text();
  const auto inicio = InicioLeitura.milissegundos;
  sim::LimpaChamadas();

  Clica(botao);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Timer1->OnTimer(), Evento(leitura.rotina)) << "nothing of its own started";
  EXPECT_EQ(botao->Caption(), alternador.legendaParado);
  EXPECT_EQ(ModoTeclado, alternador.modoTeclado);
  EXPECT_EQ(form().Timer1->Tag, tag);
  EXPECT_EQ(BufferResposta, buffer);
  EXPECT_EQ(form().mmoMensagem->Text(), log);
  EXPECT_EQ(InicioLeitura.milissegundos, inicio);
  EXPECT_TRUE(sim::Chamadas().empty()) << "the terminal is not told";
  EXPECT_TRUE(caixas_.empty());

  // Read before the second click. The keyboard's 0 means it inherits the timer's interval, so
  // after a barcode reading it is expected to tick every 10 ms.
  const unsigned intervalo = alternador.intervalo != 0 ? alternador.intervalo : form().Timer1->Interval();
  Clica(botao);
  EsperaRodando(alternador.rotina, intervalo);
}

// Three readings by two toggles give six tests, with names such as ConsultaPorLeitor.
INSTANTIATE_TEST_SUITE_P(Todos, ToggleDuranteLeitura,
                         ::testing::Combine(::testing::ValuesIn(kLeituras), ::testing::ValuesIn(kAlternadores)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).nome) + "Por" + std::get<1>(info.param).nome;
                         });

// The barcode toggle is clicked twice, to start and to stop, so its 10 ms stay on an idle timer.
// The keyboard start sets no interval and inherits them in place of its first 100.
TEST_F(Modos, TheKeyboardReadingTicksEvery100msUntilABarcodeReadingHasStarted) {
  Clica(form().btnLerTeclado);
  EsperaRodando(&TfrmPrincipal::Timer1Timer, 100);
  Clica(form().btnLerTeclado);

  Clica(form().btnLerLeitor);
  Clica(form().btnLerLeitor);
  Clica(form().btnLerTeclado);
  EsperaRodando(&TfrmPrincipal::Timer1Timer, 10);
  EXPECT_EQ(form().btnLerTeclado->Caption(), kTecladoDesativar);
}

TEST_F(Modos, TheKeyboardReadingTicksEvery10msOnceADataQueryHasRun) {
  Clica(form().btnStatus);
  TicksAteParar();
  Clica(form().btnLerTeclado);
  EsperaRodando(&TfrmPrincipal::Timer1Timer, 10);
}

// The query leaves the keyboard's caption and ModoTeclado as they were. When it ends, the caption
// still offers to deactivate, yet the next click starts the reading, since the timer is stopped.
// The "5" then lands right after the reply in the log.
TEST_F(Modos, TheDataQueryTakesTheTimerOverFromTheKeyboardReading) {
  Clica(form().btnLerTeclado);
  form().mmoMensagem->SetText("teclas");
  Clica(form().btnStatus);
  EsperaRodando(&TfrmPrincipal::LerRespostaStatus, 10);
  EXPECT_EQ(form().btnLerTeclado->Caption(), kTecladoDesativar);
  EXPECT_TRUE(ModoTeclado);

  TicksAteParar();
  ASSERT_FALSE(form().Timer1->Enabled());
  const std::string resposta = form().mmoMensagem->Text();
  EXPECT_NE(resposta.find("Firmware"), std::string::npos);
  Clica(form().btnLerTeclado);  // the query has ended: this starts the keyboard reading again
  EsperaRodando(&TfrmPrincipal::Timer1Timer, 10);
  EXPECT_EQ(form().btnLerTeclado->Caption(), kTecladoDesativar);
  sim::EnfileiraBytes(kTerminal, "5");
  form().Timer1->Tick();
  EXPECT_EQ(form().mmoMensagem->Text(), resposta + "5");
}

TEST_F(Modos, TheDataQueryTakesTheTimerOverFromTheBarcodeReading) {
  Clica(form().btnLerLeitor);
  sim::EnfileiraBytes(kTerminal, "\x02" "A");
  form().Timer1->Tick();
  form().Timer1->Tick();
  Clica(form().btnStatus);
  EsperaRodando(&TfrmPrincipal::LerRespostaStatus, 10);
  EXPECT_EQ(form().btnLerLeitor->Caption(), kLeitorDesativar);
  // The barcode reading had left its frame open with Tag at 1. The query starts outside a frame,
  // so its own STX is what opens one.
  EXPECT_EQ(form().Timer1->Tag, 0);

  TicksAteParar();
  EXPECT_TRUE(caixas_.empty());
  Clica(form().btnLerLeitor);
  EsperaRodando(&TfrmPrincipal::LerRespostaLeitor, 10);
  EXPECT_EQ(BufferResposta, ">");
}

// Stopped by the barcode toggle between its STX and its ETX, the query
// leaves the rest of its reply queued; the barcode reading armed next drops
// it instead of collecting it as a code.
TEST_F(Modos, ABarcodeReadingAfterAQueryCutInsideItsFrameCollectsNoneOfIt) {
  Clica(form().btnStatus);
  form().Timer1->Tick();
  form().Timer1->Tick();
  ASSERT_EQ(form().Timer1->Tag, 1);
  Clica(form().btnLerLeitor);
  EXPECT_FALSE(form().Timer1->Enabled());

  Clica(form().btnLerLeitor);
  // With Tag back at 0 the rest of the reply counts as bytes before an STX and is dropped. With
  // Tag left at 1 it would be stored as a code up to the query's ETX.
  EXPECT_EQ(form().Timer1->Tag, 0);
  TicksAteParar();
  EXPECT_EQ(BufferResposta, "><") << "the query's ETX ends it with no code";
  EXPECT_TRUE(caixas_.empty());
}

// Ending the communication stops the timer without touching the caption, so the restart again
// depends on the timer's state. No barcode reading or query has run here, hence the interval is
// still 100.
TEST_F(Modos, EncerrarStopsTheKeyboardReadingAndItsNextClickStartsItAgain) {
  Clica(form().btnLerTeclado);
  Clica(form().btnEncerraComunicacao);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().btnLerTeclado->Caption(), kTecladoDesativar);

  Clica(form().btnIniciaComunicacao);
  Clica(form().btnLerTeclado);
  EsperaRodando(&TfrmPrincipal::Timer1Timer, 100);
  EXPECT_EQ(form().btnLerTeclado->Caption(), kTecladoDesativar);
}

}  // namespace
