// TTimer: when the system timer runs, when its period starts afresh, where
// its ticks arrive, and what a timer the system cannot start does.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "Exceptions.h"
#include "Formulario.h"
#include "Timer.h"

namespace {

struct Rotinas : vcl::TObject {
  int ticks = 0;
  int outros = 0;
  std::function<void()> aoTick;
  void Conta(vcl::TObject*) {
    ++ticks;
    if (aoTick) aoTick();
  }
  void Outra(vcl::TObject*) { ++outros; }
};

// Stands in for SetTimer/KillTimer and writes down each start and stop, with
// how many system timers are running.
class SistemaGravado {
 public:
  SistemaGravado() {
    vcl::TTimer::DefineSistema({[this](HWND, UINT_PTR, UINT intervalo) {
                                  registro.push_back("inicia " + std::to_string(intervalo));
                                  if (aceita) ++rodando;
                                  return aceita;
                                },
                                [this](HWND, UINT_PTR) {
                                  registro.push_back("para");
                                  --rodando;
                                },
                                [this](UINT periodo, bool pede) {
                                  resolucoes.push_back((pede ? "pede " : "devolve ") + std::to_string(periodo));
                                }});
  }
  ~SistemaGravado() { vcl::TTimer::DefineSistema({}); }
  SistemaGravado(const SistemaGravado&) = delete;
  SistemaGravado& operator=(const SistemaGravado&) = delete;

  std::vector<std::string> Toma() { return std::exchange(registro, {}); }

  std::vector<std::string> registro;
  std::vector<std::string> resolucoes;  // of the system clock
  int rodando = 0;
  bool aceita = true;
};

using Registro = std::vector<std::string>;

}  // namespace

TEST(TTimer, RunsOnlyWhileEnabledWithAnIntervalAndARoutine) {
  SistemaGravado sistema;
  Rotinas rotinas;
  vcl::TTimer timer(L"timer");
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(timer.Ativo());

  const vcl::TNotifyEvent conta{&rotinas, &Rotinas::Conta};
  struct Passo {
    const char* descricao;
    std::function<void()> faz;
    bool ativo;
  } passos[] = {
      {"enabled without a routine", [&] { timer.SetEnabled(true); }, false},
      {"routine set", [&] { timer.SetOnTimer(conta); }, true},
      {"interval zero", [&] { timer.SetInterval(0); }, false},
      {"interval back", [&] { timer.SetInterval(10); }, true},
      {"disabled", [&] { timer.SetEnabled(false); }, false},
      {"routine set while disabled", [&] { timer.SetOnTimer(conta); }, false},
      {"interval changed while disabled", [&] { timer.SetInterval(20); }, false},
      {"enabled again", [&] { timer.SetEnabled(true); }, true},
      {"routine cleared", [&] { timer.SetOnTimer({}); }, false},
  };
  for (const auto& passo : passos) {
    passo.faz();
    EXPECT_EQ(timer.Ativo(), passo.ativo) << passo.descricao;
    EXPECT_EQ(sistema.rodando, passo.ativo ? 1 : 0) << passo.descricao;
  }
}

TEST(TTimer, SameValueDoesNothingANewValueRestartsThePeriod) {
  SistemaGravado sistema;
  Rotinas rotinas;
  vcl::TTimer timer(L"timer");
  timer.SetOnTimer({&rotinas, &Rotinas::Conta});
  timer.SetInterval(10);
  timer.SetEnabled(true);
  EXPECT_EQ(sistema.Toma(), Registro{"inicia 10"});

  timer.SetEnabled(true);
  timer.SetInterval(10);
  EXPECT_EQ(sistema.Toma(), Registro{});

  timer.SetInterval(20);
  EXPECT_EQ(sistema.Toma(), (Registro{"para", "inicia 20"}));

  timer.SetEnabled(false);
  timer.SetEnabled(false);
  EXPECT_EQ(sistema.Toma(), Registro{"para"});
  timer.SetInterval(30);
  EXPECT_EQ(sistema.Toma(), Registro{});
  EXPECT_EQ(timer.Interval(), 30u);
}

TEST(TTimer, SettingOnTimerAlwaysRestartsAndTheNextTickCallsTheNewRoutine) {
  SistemaGravado sistema;
  Rotinas rotinas;
  vcl::TTimer timer(L"timer");
  timer.SetInterval(10);
  timer.SetOnTimer({&rotinas, &Rotinas::Conta});
  timer.SetEnabled(true);
  sistema.Toma();

  timer.SetOnTimer({&rotinas, &Rotinas::Conta});
  EXPECT_EQ(sistema.Toma(), (Registro{"para", "inicia 10"})) << "the same routine restarts too";

  timer.SetOnTimer({&rotinas, &Rotinas::Outra});
  EXPECT_EQ(sistema.Toma(), (Registro{"para", "inicia 10"}));
  EXPECT_EQ(sistema.rodando, 1);
  timer.Tick();
  EXPECT_EQ(rotinas.ticks, 0);
  EXPECT_EQ(rotinas.outros, 1);
}

using TimerSemRecurso = Formulario;

TEST(TTimer, HoldsTheClockResolutionOfAShortPeriodOnlyWhileItRuns) {
  SistemaGravado sistema;
  Rotinas rotinas;
  {
    vcl::TTimer timer(L"timer");
    timer.SetOnTimer({&rotinas, &Rotinas::Conta});
    timer.SetInterval(100);
    timer.SetEnabled(true);
    EXPECT_EQ(sistema.resolucoes, Registro{}) << "100 ms needs nothing better than the system's own";

    timer.SetInterval(10);
    EXPECT_EQ(sistema.resolucoes, (Registro{"pede 10"}));
    timer.SetOnTimer({&rotinas, &Rotinas::Outra});  // a restart gives it back and asks again
    EXPECT_EQ(sistema.resolucoes, (Registro{"pede 10", "devolve 10", "pede 10"}));
    timer.SetEnabled(false);
    EXPECT_EQ(sistema.resolucoes.back(), "devolve 10");

    timer.SetEnabled(true);
    sistema.resolucoes.clear();
  }
  EXPECT_EQ(sistema.resolucoes, (Registro{"devolve 10"})) << "a timer destroyed while running gives it back";
}

// Each setting that has to start the system timer raises the error when the
// system refuses; the handler ends there and the error report shows it.
TEST_F(TimerSemRecurso, TheSettingThatTriedRaisesAndEndsItsHandler) {
  Rotinas rotinas;
  const vcl::TNotifyEvent conta{&rotinas, &Rotinas::Conta};
  struct Caso {
    const char* descricao;
    std::function<void(vcl::TTimer&)> prepara;
    std::function<void(vcl::TTimer&)> tenta;
  } casos[] = {
      {"Enabled", [&](vcl::TTimer& t) { t.SetOnTimer(conta); }, [](vcl::TTimer& t) { t.SetEnabled(true); }},
      {"Interval",
       [&](vcl::TTimer& t) {
         t.SetOnTimer(conta);
         t.SetInterval(0);
         t.SetEnabled(true);
       },
       [](vcl::TTimer& t) { t.SetInterval(10); }},
      {"OnTimer", [](vcl::TTimer& t) { t.SetEnabled(true); }, [&](vcl::TTimer& t) { t.SetOnTimer(conta); }},
      {"OnTimer of a running timer",
       [&](vcl::TTimer& t) {
         t.SetOnTimer(conta);
         t.SetEnabled(true);
       },
       [&](vcl::TTimer& t) { t.SetOnTimer(conta); }},
  };
  for (const auto& caso : casos) {
    SistemaGravado sistema;
    vcl::TTimer timer(L"timer");
    caso.prepara(timer);
    sistema.aceita = false;
    caixas_.clear();
    bool seguiu = false;
    vcl::Application->Protege([&] {
      caso.tenta(timer);
      seguiu = true;
    });
    EXPECT_FALSE(seguiu) << caso.descricao;
    EXPECT_FALSE(timer.Ativo()) << caso.descricao;
    EXPECT_EQ(sistema.rodando, 0) << caso.descricao;
    ASSERT_EQ(caixas_.size(), 1u) << caso.descricao;
    EXPECT_EQ(caixas_[0].texto, L"Not enough timers available.");
    EXPECT_EQ(caixas_[0].titulo, vcl::Application->Title());
    EXPECT_EQ(caixas_[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
  }
}

TEST_F(TimerSemRecurso, DataQueryStopsBeforeItsRequestWhenTheTimerCannotStart) {
  SistemaGravado sistema;
  sistema.aceita = false;
  form().mmoMensagem->AppendLine("anterior");
  Clica(form().btnStatus);
  EXPECT_EQ(form().mmoMensagem->Text(), "");
  EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::LerRespostaStatus));
  EXPECT_FALSE(form().Timer1->Ativo());
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_VersaoFirmware), 0);
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, L"Not enough timers available.");

  // Once the system has timers again, the next click runs the query.
  sistema.aceita = true;
  Clica(form().btnStatus);
  EXPECT_TRUE(form().Timer1->Ativo());
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_VersaoFirmware), 1);
  EXPECT_EQ(caixas_.size(), 1u);
}

// Real WM_TIMER ticks through the thread's own message loop. These wait for
// the system timer, so they are few and tolerant of a slow machine.
namespace {

// Waits up to `limiteMs` for a tick of the system timer to fall due, without
// taking it from the queue.
bool EsperaTickPendente(DWORD limiteMs) {
  return MsgWaitForMultipleObjectsEx(0, nullptr, limiteMs, QS_TIMER, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0;
}

// Delivers what the queue holds now, ticks included.
void EntregaPendentes() {
  MSG mensagem;
  while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
}

// Runs the message loop for about `duracaoMs`, or until `pronto` holds.
void RodaLaco(DWORD duracaoMs, const std::function<bool()>& pronto = [] { return false; }) {
  const ULONGLONG fim = GetTickCount64() + duracaoMs;
  while (!pronto()) {
    const ULONGLONG agora = GetTickCount64();
    if (agora >= fim) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(fim - agora), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    EntregaPendentes();
  }
}

}  // namespace

TEST(TTimerReal, TicksArriveThroughTheMessageLoopAndNoneOnceDisabled) {
  Rotinas rotinas;
  vcl::TTimer timer(L"timer");
  rotinas.aoTick = [&] {
    if (rotinas.ticks == 3) timer.SetEnabled(false);
  };
  timer.SetInterval(10);
  timer.SetOnTimer({&rotinas, &Rotinas::Conta});
  timer.SetEnabled(true);
  RodaLaco(5000, [&] { return rotinas.ticks >= 3; });
  ASSERT_EQ(rotinas.ticks, 3);
  RodaLaco(150);
  EXPECT_EQ(rotinas.ticks, 3) << "a tick arrived after the timer was disabled";
}

TEST(TTimerReal, PeriodsThatPassWhileTheThreadIsBusyGiveOneTick) {
  constexpr int kPeriodoMs = 10;
  Rotinas rotinas;
  vcl::TTimer timer(L"timer");
  timer.SetInterval(kPeriodoMs);
  timer.SetOnTimer({&rotinas, &Rotinas::Conta});
  timer.SetEnabled(true);
  ASSERT_TRUE(EsperaTickPendente(5000));
  Sleep(120);  // the thread is busy for a dozen periods
  // One tick for all of them. Taking every tick pending now, any other can
  // only be one of a period that ends meanwhile, as the periods keep their
  // own pace (a loaded machine may take a while here).
  const auto inicio = std::chrono::steady_clock::now();
  int tomados = 0;
  MSG mensagem;
  while (PeekMessageW(&mensagem, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    ++tomados;
    DispatchMessageW(&mensagem);
  }
  const auto decorridos =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
  EXPECT_EQ(rotinas.ticks, tomados);
  EXPECT_GE(tomados, 1);
  EXPECT_LE(tomados, 2 + decorridos.count() / kPeriodoMs) << "the busy periods piled up";
}

TEST(TTimerReal, ANewRoutineDropsTheTickThatWasDueAndStartsTheFullPeriod) {
  Rotinas rotinas;
  vcl::TTimer timer(L"timer");
  timer.SetInterval(40);
  timer.SetOnTimer({&rotinas, &Rotinas::Conta});
  timer.SetEnabled(true);
  ASSERT_TRUE(EsperaTickPendente(5000));

  timer.SetOnTimer({&rotinas, &Rotinas::Outra});
  const ULONGLONG reinicio = GetTickCount64();
  EntregaPendentes();
  EXPECT_EQ(rotinas.ticks + rotinas.outros, 0) << "the tick due before the restart was delivered";

  RodaLaco(5000, [&] { return rotinas.outros > 0; });
  EXPECT_EQ(rotinas.ticks, 0);
  EXPECT_EQ(rotinas.outros, 1);
  EXPECT_GE(GetTickCount64() - reinicio, 25u) << "the period did not start afresh";
}
