/* Two threads that each add to one counter 20,000 times, then the main
   thread waits for both: with "sem" nothing guards the counter (each adds
   with an interlocked increment), with "secao" each addition holds a
   critical section, as the virtual terminal's calls hold its lock. Prints
   the counter and how long the wait took. Under the emulator:
   build/win32/wine-run.sh duas_threads.exe sem (or secao), from bin/. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

enum { kPorThread = 20000 };

static CRITICAL_SECTION secao;
static int comTrava;
static volatile LONG contador;

static DWORD WINAPI Soma(LPVOID nada) {
  (void)nada;
  for (int i = 0; i < kPorThread; ++i) {
    if (comTrava) {
      EnterCriticalSection(&secao);
      ++contador;
      LeaveCriticalSection(&secao);
    } else {
      InterlockedIncrement(&contador);
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  comTrava = argc > 1 && strcmp(argv[1], "secao") == 0;
  InitializeCriticalSection(&secao);
  HANDLE threads[2];
  for (int i = 0; i < 2; ++i) threads[i] = CreateThread(NULL, 0, Soma, NULL, 0, NULL);
  const ULONGLONG inicio = GetTickCount64();
  const DWORD espera = WaitForMultipleObjects(2, threads, TRUE, 120000);
  printf("%s: contador %ld de %d, espera %s em %llu ms\n", comTrava ? "secao" : "sem", contador, 2 * kPorThread,
         espera == WAIT_OBJECT_0 ? "terminada" : "esgotada", GetTickCount64() - inicio);
  return espera == WAIT_OBJECT_0 && contador == 2 * kPorThread ? 0 : 1;
}
