/* A host program of the virtual terminal, for the control API's tests: it
   imports the library as any program does, then, by its first argument:
   - "winsock": tells whether loading the library started Winsock in the
     process: exit code 0 when WSACleanup, before anything else of the
     program ran, finds Winsock not started, 1 when it was started, 2 on
     another failure.
   - "herda <evento>": waits for its own port file (the API on), starts a
     copy of itself ("espera <evento>", without the API) that inherits every
     inheritable handle, as many hosts start their children, writes the
     port and the copy's process id on its standard output and ends.
   - "espera <evento>": waits for the named event (60 s at most) and ends. */
#include <winsock2.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "LUMQSB32.h"

static int Winsock(void) {
  if (WSACleanup() == 0) return 1;
  return WSAGetLastError() == WSANOTINITIALISED ? 0 : 2;
}

/* The port in this process's port file, once written; 0 if it never is. */
static unsigned Porta(void) {
  wchar_t arquivo[MAX_PATH + 64];
  int tentativa;
  const DWORD tamanho = GetTempPathW(MAX_PATH, arquivo);
  if (tamanho == 0 || tamanho >= MAX_PATH) return 0;
  swprintf(arquivo + tamanho, 64, L"KovaSim-controle-%lu.txt", (unsigned long)GetCurrentProcessId());
  for (tentativa = 0; tentativa < 3000; ++tentativa) {
    const HANDLE aberto = CreateFileW(arquivo, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (aberto != INVALID_HANDLE_VALUE) {
      char texto[16] = {0};
      DWORD lidos = 0;
      const BOOL leu = ReadFile(aberto, texto, sizeof texto - 1, &lidos, NULL);
      CloseHandle(aberto);
      if (leu && lidos > 0) return (unsigned)strtoul(texto, NULL, 10);
    }
    Sleep(10); /* the server's thread opens the port once the loading is over */
  }
  return 0;
}

static int Herda(const wchar_t* evento) {
  wchar_t programa[MAX_PATH];
  wchar_t linha[MAX_PATH + 300];
  STARTUPINFOW inicio;
  PROCESS_INFORMATION filho;
  const unsigned porta = Porta();
  if (porta == 0) return 2;
  GetModuleFileNameW(NULL, programa, MAX_PATH);
  swprintf(linha, MAX_PATH + 300, L"\"%ls\" espera %ls", programa, evento);
  SetEnvironmentVariableW(L"KOVASIM_CONTROLE", NULL); /* the copy serves nothing itself */
  memset(&inicio, 0, sizeof inicio);
  inicio.cb = sizeof inicio;
  if (!CreateProcessW(programa, linha, NULL, NULL, TRUE, 0, NULL, NULL, &inicio, &filho)) return 2;
  printf("%u %lu\n", porta, (unsigned long)filho.dwProcessId);
  fflush(stdout);
  CloseHandle(filho.hThread);
  CloseHandle(filho.hProcess);
  return 0;
}

static int Espera(const wchar_t* nome) {
  const HANDLE evento = OpenEventW(SYNCHRONIZE, FALSE, nome);
  if (evento == NULL) return 2;
  Lumarq_KOVA_IniciaComunicacao();
  return WaitForSingleObject(evento, 60000) == WAIT_OBJECT_0 ? 0 : 3;
}

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && wcscmp(argv[1], L"winsock") == 0) return Winsock();
  if (argc > 2 && wcscmp(argv[1], L"herda") == 0) return Herda(argv[2]);
  if (argc > 2 && wcscmp(argv[1], L"espera") == 0) return Espera(argv[2]);
  return 2;
}
