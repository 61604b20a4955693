#include "Timer.h"

#include <mmsystem.h>

#include "Application.h"
#include "Classe.h"
#include "Exceptions.h"

namespace vcl {
namespace {

constexpr wchar_t kClasse[] = L"KovaTTimer";
constexpr UINT_PTR kIdentificador = 1;
// Periods from this one on need no better resolution than the system's own.
constexpr UINT kResolucaoDoSistemaMs = 16;

TTimer::Sistema& SistemaAtual() {
  static TTimer::Sistema sistema;
  return sistema;
}

bool IniciaNoSistema(HWND janela, UINT intervalo) {
  if (SistemaAtual().inicia) return SistemaAtual().inicia(janela, kIdentificador, intervalo);
  return SetTimer(janela, kIdentificador, intervalo, nullptr) != 0;
}

void ParaNoSistema(HWND janela) {
  if (SistemaAtual().para)
    SistemaAtual().para(janela, kIdentificador);
  else
    KillTimer(janela, kIdentificador);
}

void ResolucaoNoSistema(UINT periodo, bool pede) {
  if (SistemaAtual().resolucao)
    SistemaAtual().resolucao(periodo, pede);
  else if (pede)
    timeBeginPeriod(periodo);
  else
    timeEndPeriod(periodo);
}

}  // namespace

void TTimer::DefineSistema(Sistema sistema) { SistemaAtual() = std::move(sistema); }

TTimer::TTimer(std::wstring nome) : TComponent(std::move(nome)) {
  const HINSTANCE instancia = GetModuleHandleW(nullptr);
  win::RegistraClasse({.nome = kClasse, .procedimento = &TTimer::Procedimento, .modulo = instancia});
  // A message-only window: it receives WM_TIMER and nothing else shows it.
  janela_ = CreateWindowExW(0, kClasse, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instancia, nullptr);
  // A window of our own class, which nothing else sees: its GWLP_USERDATA
  // carries the object (the components' windows use a property; Controls.cpp).
  SetWindowLongPtrW(janela_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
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

LRESULT CALLBACK TTimer::Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  if (mensagem == WM_TIMER && wParam == kIdentificador) {
    if (auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrW(janela, GWLP_USERDATA)); timer && timer->ativo_)
      timer->Tick();
    return 0;
  }
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

}  // namespace vcl
