/* A program stuck waiting for a byte that never comes: it opens
   communication with terminal 0 and polls it every 10 ms until the terminal
   sends something. As a console program nothing but ending its process
   stops it; with the argument "janela" it polls from its window's timer and
   ends, with exit code 3, when its window is closed. */
#include <windows.h>

#include <string.h>

#include "JanelaComTimer.h"
#include "LUMQSB32.h"

enum { kFechada = 3, kTimer = 1, kPeriodo = 10 };

static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  if (mensagem == WM_TIMER) {
    if (Lumarq_KOVA_LerBuffer(0) != 0) DestroyWindow(janela);
    return 0;
  }
  if (mensagem == WM_DESTROY) {
    PostQuitMessage(kFechada);
    return 0;
  }
  return DefWindowProcW(janela, mensagem, w, l);
}

int main(int argc, char** argv) {
  Lumarq_KOVA_IniciaComunicacao();
  if (argc > 1 && strcmp(argv[1], "janela") == 0)
    return RodaJanelaComTimer(L"EsperaByte", L"Esperando um byte", Procedimento, kTimer, kPeriodo, 1);
  while (Lumarq_KOVA_LerBuffer(0) == 0) Sleep(kPeriodo);
  return 0;
}
