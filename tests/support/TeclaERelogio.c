/* A program of two threads, of the shape integrators' programs commonly
   have: one waits for a key on terminal 0 (it clears the display, then
   polls every 10 ms), another writes a clock on terminal 1's display
   ("tick 001" to "tick 005", one every 100 ms). As a console program the
   clock is a thread of its own; with the argument "janela" it is the
   window's timer, the key is read by a worker thread, and the window closes
   itself once both are done. A last argument names a file where the
   program writes how many milliseconds the key came after the display was
   cleared. Exit code 0; 1 when a window or a thread could not be made. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "JanelaComTimer.h"
#include "LUMQSB32.h"

enum { kTiques = 5, kIntervalo = 100, kPeriodo = 10, kTimer = 1, kTecla = WM_APP + 1 };

static double atraso = 0;  /* ms from clearing the display to the key */
static int tiques = 0;
static int teclaLida = 0;
static HANDLE leitora = NULL;  /* the worker thread beside the window */

static void EscreveTique(void) {
  char texto[16];
  snprintf(texto, sizeof texto, "tick %03d", ++tiques);
  Lumarq_KOVA_EscreveDisplay(1, texto);
}

static DWORD WINAPI Relogio(void* nada) {
  (void)nada;
  while (tiques < kTiques) {
    Sleep(kIntervalo);
    EscreveTique();
  }
  return 0;
}

static DWORD WINAPI Teclado(void* janela) {
  LARGE_INTEGER frequencia, inicio, fim;
  QueryPerformanceFrequency(&frequencia);
  Lumarq_KOVA_LimpaDisplay(0);
  QueryPerformanceCounter(&inicio);
  while (Lumarq_KOVA_LerBuffer(0) == 0) Sleep(kPeriodo);
  QueryPerformanceCounter(&fim);
  atraso = (double)(fim.QuadPart - inicio.QuadPart) * 1000.0 / (double)frequencia.QuadPart;
  if (janela != NULL) PostMessageW((HWND)janela, kTecla, 0, 0);
  return 0;
}

static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  switch (mensagem) {
    case WM_CREATE:
      leitora = CreateThread(NULL, 0, Teclado, janela, 0, NULL);
      return leitora != NULL ? 0 : -1;
    case WM_TIMER:
      EscreveTique();
      if (tiques == kTiques) KillTimer(janela, kTimer);
      if (tiques == kTiques && teclaLida) DestroyWindow(janela);
      return 0;
    case kTecla:
      teclaLida = 1;
      if (tiques == kTiques) DestroyWindow(janela);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(janela, mensagem, w, l);
  }
}

static int NaJanela(void) {
  if (RodaJanelaComTimer(L"TeclaERelogio", L"Tecla e rel\u00f3gio", Procedimento, kTimer, kIntervalo, 1) != 0) return 0;
  WaitForSingleObject(leitora, INFINITE);
  CloseHandle(leitora);
  return 1;
}

static int EmDuasThreads(void) {
  HANDLE relogio = CreateThread(NULL, 0, Relogio, NULL, 0, NULL);
  if (relogio == NULL) return 0;
  Teclado(NULL);
  WaitForSingleObject(relogio, INFINITE);
  CloseHandle(relogio);
  return 1;
}

int main(int argc, char** argv) {
  const int janela = argc > 1 && strcmp(argv[1], "janela") == 0;
  const char* arquivo = argc > 1 + janela ? argv[1 + janela] : NULL;
  int feito;
  Lumarq_KOVA_IniciaComunicacao();
  feito = janela ? NaJanela() : EmDuasThreads();
  Lumarq_KOVA_FechaComunicacao();
  if (arquivo != NULL) {
    FILE* saida = fopen(arquivo, "w");
    if (saida != NULL) {
      fprintf(saida, "%.1f\n", atraso);
      fclose(saida);
    }
  }
  return feito ? 0 : 1;
}
