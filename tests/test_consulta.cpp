// The terminal data query ("Verificar Dados Terminal") and its tick routine,
// against the real window and the virtual terminal.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Exceptions.h"
#include "Formulario.h"

namespace {

// A byte string from a literal, zero bytes included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// The lines that the virtual terminal 0 sends for VersaoFirmware under the
// STX/ETX protocol, each followed by LF CR.
const std::vector<std::string> kLinhasVersao = {
    "KOVA Basico - terminal 0",
    "Firmware: 2.10",
    "Display: 2x40",
    "Protocolo: STX/ETX",
};

// How many bytes that reply is: STX, the lines with their LF CR, ETX.
int TamanhoVersao() {
  int bytes = 2;
  for (const auto& linha : kLinhasVersao) bytes += static_cast<int>(linha.size()) + 2;
  return bytes;
}

std::string LogDe(const std::vector<std::string>& linhas) {
  std::string log;
  for (const auto& linha : linhas) log += linha + "\r\n";
  return log;
}

const vcl::TCaixaMensagem kCaixaTempoEsgotado{L"Erro de time-out na leitura dos bytes !", L"Erro",
                                              MB_OK | MB_ICONINFORMATION};

}  // namespace

class Consulta : public Formulario {
 protected:
  void SetUp() override {
    Formulario::SetUp();
    Clica(form().btnIniciaComunicacao);
    sim::LimpaChamadas();
  }

  // Queues for terminal 0 what LerBuffer hands back; each zero byte stands
  // for one read that finds nothing pending.
  static void Enfileira(const std::string& bytes) {
    std::string trecho;
    for (char byte : bytes) {
      if (byte != '\0') {
        trecho += byte;
        continue;
      }
      if (!trecho.empty()) sim::EnfileiraBytes(0, std::exchange(trecho, {}));
      sim::EnfileiraPausa(0, 1);
    }
    if (!trecho.empty()) sim::EnfileiraBytes(0, trecho);
  }


  std::string Log() { return form().mmoMensagem->Text(); }
  bool RodandoConsulta() {
    return form().Timer1->Enabled() && form().Timer1->Ativo() &&
           form().Timer1->OnTimer() == vcl::TNotifyEvent(&form(), &TfrmPrincipal::LerRespostaStatus);
  }
};

TEST_F(Consulta, ListsTheTerminalsReplyLineByLineOneBytePerTick) {
  form().mmoMensagem->AppendLine("anterior");
  Clica(form().btnStatus);
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(RodandoConsulta());
  EXPECT_EQ(form().Timer1->Interval(), 10u);
  const auto pedidos = sim::Chamadas(KovaSim_VersaoFirmware);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].argumentos[0], 0);

  const int bytes = sim::Pendentes(0);
  EXPECT_EQ(TicksAteParar(), bytes) << "one byte per tick, up to the ETX";
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LerBuffer), bytes);
  EXPECT_EQ(Log(), LogDe(kLinhasVersao));
  EXPECT_FALSE(form().Timer1->Ativo());
  EXPECT_EQ(form().Timer1->Tag, 0);
  EXPECT_TRUE(caixas_.empty());
}

// Each reply is a sequence of LerBuffer results (a zero byte is a read with
// nothing pending). The terminal's own reply to the request queues up behind
// it and must be left untouched.
TEST_F(Consulta, CutsTheReplyIntoLines) {
  struct Caso {
    const char* descricao;
    std::string resposta;
    std::string log;
  } casos[] = {
      {"LF CR line ends", Bytes("\x02" "AB\n\rCD\n\r\x03"), Bytes("AB\r\nCD\r\n")},
      {"a line that ends with CR alone keeps its last character", Bytes("\x02" "AB\r\x03"), Bytes("AB\r\n")},
      {"CR right after STX", Bytes("\x02\r\x03"), Bytes("\r\n")},
      {"pauses inside a line and between LF and CR", Bytes("\x02" "A\0\0B\n\0\r\x03"), Bytes("AB\r\n")},
      {"a pause at the start of the frame", Bytes("\x02\0" "AB\n\r\x03"), Bytes("AB\r\n")},
      {"text after the last line end is a last line", Bytes("\x02" "AB\n\rC\0D\x03"), Bytes("AB\r\nCD\r\n")},
      {"only pauses after the last line end", Bytes("\x02" "AB\n\r\0\0\x03"), Bytes("AB\r\n")},
      {"STX, ESC and 1 inside the frame are characters", Bytes("\x02" "A\x02" "B\x1b\x01\n\r\x03"),
       Bytes("A\x02" "B\x1b\x01\r\n")},
      {"bytes before the STX are dropped, a CR among them is an empty line",
       Bytes("zz\0\rq\x02" "AB\n\r\x03"), Bytes("\r\nAB\r\n")},
  };
  for (const auto& caso : casos) {
    Enfileira(caso.resposta);
    Clica(form().btnStatus);
    TicksAteParar();
    EXPECT_EQ(Log(), caso.log) << caso.descricao;
    EXPECT_EQ(sim::Pendentes(0), TamanhoVersao()) << caso.descricao << ": did not stop at the ETX";
    EXPECT_FALSE(form().Timer1->Ativo()) << caso.descricao;
    EXPECT_EQ(form().Timer1->Tag, 0) << caso.descricao;
    sim::Reinicia();
    Clica(form().btnIniciaComunicacao);
  }
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Consulta, AnEtxBeforeTheFrameEndsTheQuery) {
  Enfileira(Bytes("z\x03\x02" "AB\n\r\x03"));
  Clica(form().btnStatus);
  EXPECT_EQ(TicksAteParar(), 2);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(form().Timer1->Tag, 0);
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Consulta, ASecondClickStartsAfreshWithOneTimer) {
  int rodando = 0;
  vcl::TTimer::DefineSistema({[&](HWND, UINT_PTR, UINT) {
                                ++rodando;
                                return true;
                              },
                              [&](HWND, UINT_PTR) { --rodando; },
                              {}});
  Clica(form().btnStatus);
  const int linha1 = 1 + static_cast<int>(kLinhasVersao[0].size()) + 2;
  Ticks(linha1 + 3);  // the first line and three bytes of the second
  ASSERT_EQ(Log(), LogDe({kLinhasVersao[0]}));
  EXPECT_EQ(form().Timer1->Tag, 1);

  AvancaRelogio(50'000);
  Clica(form().btnStatus);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(form().Timer1->Tag, 0);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_VersaoFirmware), 2);
  EXPECT_TRUE(RodandoConsulta());
  EXPECT_EQ(rodando, 1);

  // 100 s after the first click, 50 s after the second: no time-out.
  AvancaRelogio(50'000);
  Ticks(1);
  EXPECT_TRUE(RodandoConsulta());

  // The rest of the first reply comes before the second one's STX: its line
  // ends are empty lines and its ETX ends the new query.
  TicksAteParar();
  EXPECT_EQ(Log(), "\r\n\r\n\r\n");
  EXPECT_EQ(sim::Pendentes(0), TamanhoVersao()) << "the second reply is still waiting";
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Consulta, TimesOutFromSixtyOneWholeSecondsEitherWayOnce) {
  struct Caso {
    std::int64_t deslocamentoMs;
    bool esgotado;
  } casos[] = {
      {60'900, false}, {61'000, true}, {-60'900, false}, {-61'000, true}, {3'600'000, true},
  };
  for (const auto& caso : casos) {
    caixas_.clear();
    Clica(form().btnStatus);
    AvancaRelogio(caso.deslocamentoMs);
    Ticks(1);
    if (caso.esgotado) {
      ASSERT_EQ(caixas_.size(), 1u) << caso.deslocamentoMs;
      EXPECT_TRUE(caixas_[0] == kCaixaTempoEsgotado);
      EXPECT_FALSE(form().Timer1->Enabled()) << caso.deslocamentoMs;
      EXPECT_FALSE(form().Timer1->Ativo()) << "a further tick would report again";
    } else {
      EXPECT_TRUE(caixas_.empty()) << caso.deslocamentoMs;
      EXPECT_TRUE(RodandoConsulta()) << caso.deslocamentoMs;
    }
  }
}

TEST_F(Consulta, ATimeOutKeepsTheLinesShownAndNotTheUnfinishedOne) {
  Enfileira(Bytes("\x02" "AB\n\rCD"));
  Clica(form().btnStatus);
  Ticks(7);
  AvancaRelogio(60'999);
  Ticks(1);
  EXPECT_TRUE(caixas_.empty());
  AvancaRelogio(1);
  Ticks(1);
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_TRUE(caixas_[0] == kCaixaTempoEsgotado);
  EXPECT_EQ(Log(), "AB\r\n");
  EXPECT_EQ(form().Timer1->Tag, 0);
  EXPECT_FALSE(form().Timer1->Enabled());
}

// The ETX completes the reply: however late it comes, no time-out follows.
TEST_F(Consulta, AnEtxTakenPastSixtySecondsIsNoTimeOut) {
  Enfileira(Bytes("\x02" "AB\n\rCD\x03"));
  Clica(form().btnStatus);
  Ticks(7);
  AvancaRelogio(61'000);
  Ticks(1);
  EXPECT_EQ(Log(), "AB\r\nCD\r\n");
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Consulta, EncerrarStopsTheQueryAndItsLinesStay) {
  Clica(form().btnStatus);
  Ticks(1 + static_cast<int>(kLinhasVersao[0].size()) + 2 + 3);
  Clica(form().btnEncerraComunicacao);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_FALSE(form().Timer1->Ativo());
  EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::LerRespostaStatus));
  EXPECT_EQ(form().Timer1->Interval(), 10u);
  EXPECT_EQ(form().Timer1->Tag, 1) << "a stop from outside leaves the frame flag";
  EXPECT_EQ(BufferResposta, "Fir");
  EXPECT_EQ(Log(), LogDe({kLinhasVersao[0]}));
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_FechaComunicacao), 1);
  EXPECT_TRUE(caixas_.empty());
}

// The timer as the data query and "Encerrar Comunicação" leave it.
TEST_F(Consulta, TakesTheTimerOverAndEncerrarOnlyStopsIt) {
  auto& timer = *form().Timer1;
  const vcl::TNotifyEvent consulta{&form(), &TfrmPrincipal::LerRespostaStatus};
  const vcl::TNotifyEvent teclado{&form(), &TfrmPrincipal::Timer1Timer};
  struct Passo {
    const char* descricao;
    std::function<void()> faz;
    bool ligado;
    vcl::TNotifyEvent rotina;
    unsigned intervalo;
    int tag;
  } passos[] = {
      {"at start", [] {}, false, teclado, 100, 0},
      {"Encerrar while off", [&] { Clica(form().btnEncerraComunicacao); }, false, teclado, 100, 0},
      {"another reading runs inside a frame",
       [&] {
         timer.Tag = 1;
         timer.SetEnabled(true);
       },
       true, teclado, 100, 1},
      {"the query takes over",
       [&] {
         Clica(form().btnIniciaComunicacao);
         Clica(form().btnStatus);
       },
       true, consulta, 10, 0},
      {"the reply's STX", [&] { timer.Tick(); }, true, consulta, 10, 1},
      {"Encerrar while on", [&] { Clica(form().btnEncerraComunicacao); }, false, consulta, 10, 1},
      {"the query while off", [&] { Clica(form().btnStatus); }, true, consulta, 10, 0},
  };
  for (const auto& passo : passos) {
    passo.faz();
    EXPECT_EQ(timer.Enabled(), passo.ligado) << passo.descricao;
    EXPECT_EQ(timer.Ativo(), passo.ligado) << passo.descricao;
    EXPECT_EQ(timer.OnTimer(), passo.rotina) << passo.descricao;
    EXPECT_EQ(timer.Interval(), passo.intervalo) << passo.descricao;
    EXPECT_EQ(timer.Tag, passo.tag) << passo.descricao;
  }
}

// The keyboard/CCD reading keeps the interval the timer holds: 100 ms until
// a query has run, 10 ms from then on.
TEST_F(Consulta, LeavesTheTenMillisecondIntervalForTheRestOfTheRun) {
  EXPECT_EQ(form().Timer1->Interval(), 100u);
  Clica(form().btnStatus);
  TicksAteParar();
  EXPECT_EQ(form().Timer1->Interval(), 10u);
  Clica(form().btnStatus);
  Clica(form().btnEncerraComunicacao);
  EXPECT_EQ(form().Timer1->Interval(), 10u);
}

TEST_F(Consulta, TerminalNumberThatIsNotANumberAtTheClick) {
  form().mmoMensagem->AppendLine("anterior");
  Escreve(form().txtIdTerminal, L"abc");
  Clica(form().btnStatus);
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(RodandoConsulta());
  EXPECT_EQ(form().Timer1->Interval(), 10u);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_VersaoFirmware), 0);
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, L"'abc' is not a valid integer value.");
  EXPECT_EQ(caixas_[0].titulo, vcl::Application->Title());
  EXPECT_EQ(caixas_[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));

  // The click's report stands for the reading: ticks on the same bad text are silent.
  form().Timer1->Tick();
  form().Timer1->Tick();
  EXPECT_EQ(caixas_.size(), 1u);

  // Once the number is valid, the ticks read what the terminal holds.
  Escreve(form().txtIdTerminal, L"0");
  Enfileira(Bytes("\x02" "AB\n\r\x03"));
  caixas_.clear();
  TicksAteParar();
  EXPECT_EQ(Log(), "AB\r\n");
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Consulta, TerminalNumberThatIsNotANumberInATick) {
  Clica(form().btnStatus);
  Ticks(3);
  const int lidos = sim::NumeroChamadas(KovaSim_LerBuffer);
  const int pendentes = sim::Pendentes(0);
  Escreve(form().txtIdTerminal, L"1z");
  AvancaRelogio(61'000);
  Ticks(5);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LerBuffer), lidos);
  EXPECT_EQ(sim::Pendentes(0), pendentes);
  EXPECT_TRUE(RodandoConsulta()) << "no time-out while the number is not valid";
  ASSERT_EQ(caixas_.size(), 1u) << "reported once for the reading";
  EXPECT_EQ(caixas_[0].texto, L"'1z' is not a valid integer value.");
  EXPECT_EQ(caixas_[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));

  // Valid again: the next tick takes a byte, and the time-out counts from the click.
  Escreve(form().txtIdTerminal, L"0");
  Ticks(1);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_LerBuffer), lidos + 1);
  ASSERT_EQ(caixas_.size(), 2u);
  EXPECT_TRUE(caixas_[1] == kCaixaTempoEsgotado);
}

// A real modal box, the error report of another handler, opened while the
// query runs: the query's real ticks go on under it. The test's own timer, which also runs
// under the box, presses OK once the query has read some bytes.
namespace {

struct Observacao {
  int pendentesAoAbrir = -1;
  int lidosSobACaixa = 0;
  std::wstring titulo;
  ULONGLONG limite = 0;
};
Observacao* observacao = nullptr;

BOOL CALLBACK AchaCaixa(HWND janela, LPARAM resultado) {
  wchar_t classe[16] = {};
  GetClassNameW(janela, classe, 16);
  if (std::wstring(classe) != L"#32770" || !IsWindowVisible(janela)) return TRUE;
  *reinterpret_cast<HWND*>(resultado) = janela;
  return FALSE;
}

void CALLBACK VigiaCaixa(HWND, UINT, UINT_PTR, DWORD) {
  HWND caixa = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), AchaCaixa, reinterpret_cast<LPARAM>(&caixa));
  if (caixa == nullptr) return;
  auto& o = *observacao;
  const int pendentes = sim::Pendentes(0);
  if (o.pendentesAoAbrir < 0) {
    o.pendentesAoAbrir = pendentes;
    wchar_t titulo[64] = {};
    GetWindowTextW(caixa, titulo, 64);
    o.titulo = titulo;
  }
  o.lidosSobACaixa = o.pendentesAoAbrir - pendentes;
  if (o.lidosSobACaixa >= 20 || GetTickCount64() > o.limite)
    PostMessageW(caixa, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

TEST_F(Consulta, ItsTicksGoOnUnderARealModalBox) {
  vcl::Application->DefineMessageBoxHook({});
  sim::EnfileiraPausa(0, 30);  // the reply comes after a pause of the terminal
  Clica(form().btnStatus);
  ASSERT_TRUE(RodandoConsulta());

  Observacao o;
  o.limite = GetTickCount64() + 10'000;
  observacao = &o;
  const UINT_PTR vigia = SetTimer(nullptr, 0, 20, VigiaCaixa);
  // A handler that fails: the error report opens while the query runs.
  vcl::Application->Protege([] { throw vcl::EConvertError("'?' is not a valid integer value"); });
  KillTimer(nullptr, vigia);
  observacao = nullptr;

  ASSERT_GE(o.pendentesAoAbrir, 0) << "no box was seen";
  EXPECT_EQ(o.titulo, vcl::Application->Title());
  EXPECT_GE(o.lidosSobACaixa, 20) << "the query did not read under the box";
  EXPECT_TRUE(RodandoConsulta());

  TicksAteParar();
  EXPECT_EQ(Log(), LogDe(kLinhasVersao));
}
