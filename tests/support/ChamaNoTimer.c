/* A program that calls the device library from its window's timer, as many
   integrators' programs do: every 10 ms a tick reads terminal 0, twenty
   times, then the window closes itself. Exit code 0; 2 when a tick came
   while a library call was still in progress (something inside the call ran
   the window's messages, as a modal box does), 1 when the window could not
   be made. */
#include <windows.h>

#include "JanelaComTimer.h"
#include "LUMQSB32.h"

enum { kTimer = 1, kPeriodo = 10, kTiques = 20, kDentroDaChamada = 2 };

static int dentro = 0;
static int tiques = 0;
static int codigo = 0;

static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  if (mensagem == WM_TIMER) {
    if (dentro) codigo = kDentroDaChamada;
    dentro = 1;
    Lumarq_KOVA_LerBuffer(0);
    dentro = 0;
    if (++tiques == kTiques) DestroyWindow(janela);
    return 0;
  }
  if (mensagem == WM_DESTROY) {
    PostQuitMessage(codigo);
    return 0;
  }
  return DefWindowProcW(janela, mensagem, w, l);
}

int main(void) { return RodaJanelaComTimer(L"ChamaNoTimer", L"Chamadas no timer", Procedimento, kTimer, kPeriodo, 1); }
