// TTimer over a hidden window's system timer.
#include "Timer.h"

#include <string>

#include "Application.h"
#include "BibliotecaDoSistema.h"
#include "Classe.h"
#include "Exceptions.h"
#include "ObjetoDaJanela.h"

namespace vcl {
namespace {

constexpr wchar_t kClasse[] = L"KovaTTimer";
constexpr UINT_PTR kIdentificador = 1;
// A tick brought forward: a timer message of its own posted to the timer's
// window, or, while input waits, a one-shot system timer, whose message comes
// after input and paint.
constexpr UINT_PTR kIdentificadorAdiantado = 2;
// Most paint messages handled before a tick brought forward.
constexpr int kMaximoPinturas = 64;
// Periods from this one on need no better resolution than the system's own.
constexpr UINT kResolucaoDoSistemaMs = 16;

TTimer::Sistema& SistemaAtual() {
  static TTimer::Sistema sistema;
  return sistema;
}

bool IniciaNoSistema(HWND janela, UINT intervalo, UINT_PTR identificador = kIdentificador) {
  if (SistemaAtual().inicia) return SistemaAtual().inicia(janela, identificador, intervalo);
  return SetTimer(janela, identificador, intervalo, nullptr) != 0;
}

void ParaNoSistema(HWND janela, UINT_PTR identificador = kIdentificador) {
  if (SistemaAtual().para)
    SistemaAtual().para(janela, identificador);
  else
    KillTimer(janela, identificador);
}

// timeBeginPeriod or timeEndPeriod of winmm.dll, which the first timer that
// needs it loads, rather than the program at its start. Null when it cannot
// be had.
using FuncaoDePeriodo = UINT(WINAPI*)(UINT);
FuncaoDePeriodo FuncaoDoWinmm(const char* nome) { return win::FuncaoDoSistema<FuncaoDePeriodo>(L"winmm.dll", nome); }

void ResolucaoNoSistema(UINT periodo, bool pede) {
  if (SistemaAtual().resolucao) {
    SistemaAtual().resolucao(periodo, pede);
  } else if (auto funcao = FuncaoDoWinmm(pede ? "timeBeginPeriod" : "timeEndPeriod")) {
    funcao(periodo);
  }
}

}  // namespace

void TTimer::DefineSistema(Sistema sistema) { SistemaAtual() = std::move(sistema); }

TTimer::TTimer(std::wstring nome) : TComponent(std::move(nome)) {
  const HINSTANCE instancia = GetModuleHandleW(nullptr);
  win::RegistraClasse({.nome = kClasse, .procedimento = &TTimer::Procedimento, .modulo = instancia});
  // A message-only window: it receives WM_TIMER and nothing else shows it.
  // Its class is ours alone: the window carries the object through
  // win::ObjetoDaJanela (the components' windows use a property;
  // Controls.cpp). The timer owns the window and destroys it.
  janela_ = CreateWindowExW(0, kClasse, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instancia, this);
  if (janela_ == nullptr) throw JanelaNaoCriada(Name());
}

TTimer::~TTimer() {
  Para();
  DestroyWindow(janela_);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Reinicia();
}

void TTimer::SetInterval(unsigned interval) {
  if (interval == interval_) return;
  interval_ = interval;
  Reinicia();
}

void TTimer::SetOnTimer(const TNotifyEvent& onTimer) {
  onTimer_ = onTimer;
  Reinicia();
}

void TTimer::Para() {
  if (adiantado_) {
    ParaNoSistema(janela_, kIdentificadorAdiantado);
    adiantado_ = false;
  }
  if (!ativo_) return;
  ParaNoSistema(janela_);
  ativo_ = false;
  if (resolucaoPedida_ != 0) {
    ResolucaoNoSistema(resolucaoPedida_, false);
    resolucaoPedida_ = 0;
  }
}

void TTimer::Reinicia() {
  Para();
  if (!enabled_ || interval_ == 0 || !onTimer_) return;
  if (!IniciaNoSistema(janela_, interval_)) throw EOutOfResources("Not enough timers available");
  ativo_ = true;
  if (interval_ < kResolucaoDoSistemaMs) {
    resolucaoPedida_ = interval_;
    ResolucaoNoSistema(resolucaoPedida_, true);
  }
}

void TTimer::Tick() { Application->Dispatch(onTimer_, static_cast<TObject*>(this)); }

void TTimer::AdiantaProximoTick() {
  if (!ativo_ || adiantado_) return;
  adiantado_ = PostMessageW(janela_, WM_TIMER, kIdentificadorAdiantado, 0) != 0;
}

// The tick brought forward: input waiting goes first, and what waits to be
// painted is painted first, so the window answers and shows each tick's work.
// (Messages sent from other threads are handled by any look at the queue.)
void TTimer::TickAdiantado() {
  ParaNoSistema(janela_, kIdentificadorAdiantado);
  if (!adiantado_) return;
  if (HIWORD(GetQueueStatus(QS_INPUT)) != 0) {
    adiantado_ = IniciaNoSistema(janela_, USER_TIMER_MINIMUM, kIdentificadorAdiantado);
    return;
  }
  adiantado_ = false;
  MSG pintura;
  for (int i = 0; i < kMaximoPinturas && PeekMessageW(&pintura, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
    DispatchMessageW(&pintura);
  if (ativo_) Tick();
}

LRESULT CALLBACK TTimer::Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  TTimer* timer = win::ObjetoDaJanela<TTimer>(janela, mensagem, lParam);
  if (mensagem == WM_TIMER && wParam == kIdentificador) {
    if (timer != nullptr && timer->ativo_) timer->Tick();
    return 0;
  }
  if (mensagem == WM_TIMER && wParam == kIdentificadorAdiantado) {
    if (timer != nullptr) timer->TickAdiantado();
    return 0;
  }
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

}  // namespace vcl
