// TTimer: the one periodic timer of the form, over SetTimer/KillTimer on a
// window of its own. Ticks arrive as WM_TIMER on the user-interface thread
// through whichever message loop runs, modal boxes' loops included, and do
// not pile up.
//
// It runs only while Enabled, Interval != 0 and OnTimer is set. Setting
// Enabled or Interval to the value it holds does nothing; a new value, or any
// setting of OnTimer, stops the timer and starts it again, so the period
// starts afresh. A timer the system cannot start raises EOutOfResources
// "Not enough timers available" from the setting that tried.
//
// Windows rounds timer periods up to the system clock's resolution (15.6 ms
// unless a program asks for better): while a timer with a shorter period
// runs, it holds that resolution, so a 10 ms reading polls every 10 ms there
// as it does under Wine.
#pragma once

#include <windows.h>

#include <functional>

#include "Controls.h"
#include "Events.h"

namespace vcl {

class TTimer : public TComponent {
 public:
  explicit TTimer(std::wstring nome);
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned interval);
  const TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(const TNotifyEvent& onTimer);

  // Whether the system timer is running now.
  bool Ativo() const { return ativo_; }

  // Runs one tick now, exactly as WM_TIMER does (tests deliver ticks so).
  void Tick();

  // Brings the next tick forward, once: it comes as soon as the window has
  // handled what waits for it (sent messages, input, paint), instead of a
  // whole period later. For a tick that stopped with work left over. Nothing
  // while the timer is not running; stopping the timer cancels it.
  void AdiantaProximoTick();

  int Tag = 0;

  // How the system timer (identifier 1; 2 for a tick brought forward) is
  // started and stopped, and how the system clock's
  // resolution is asked for (pede true) and given back (pede false); tests
  // replace them. Empty functions put SetTimer/KillTimer and
  // timeBeginPeriod/timeEndPeriod back.
  struct Sistema {
    std::function<bool(HWND, UINT_PTR, UINT)> inicia;
    std::function<void(HWND, UINT_PTR)> para;
    std::function<void(UINT periodo, bool pede)> resolucao;
  };
  static void DefineSistema(Sistema sistema);

 private:
  static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);
  void Para();
  void Reinicia();
  void TickAdiantado();

  HWND janela_ = nullptr;
  bool enabled_ = false;
  unsigned interval_ = 1000;
  TNotifyEvent onTimer_;
  bool ativo_ = false;
  bool adiantado_ = false;  // a forward tick is on its way
  UINT resolucaoPedida_ = 0;  // the system clock resolution held while running, or 0
};

}  // namespace vcl
