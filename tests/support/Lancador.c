/* A launcher that does not use the device library itself: it starts each
   program named by its arguments in turn, waiting for each to end but the
   last, and ends at once after starting the last one (exit code 0). */
#include <windows.h>

#include <shellapi.h>

int main(void) {
  int quantos = 0;
  int i;
  LPWSTR* programas = CommandLineToArgvW(GetCommandLineW(), &quantos);
  if (programas == NULL) return 2;
  for (i = 1; i < quantos; ++i) {
    STARTUPINFOW inicio = {0};
    PROCESS_INFORMATION processo;
    inicio.cb = sizeof inicio;
    if (!CreateProcessW(programas[i], NULL, NULL, NULL, TRUE, 0, NULL, NULL, &inicio, &processo)) return 2;
    if (i + 1 < quantos) WaitForSingleObject(processo.hProcess, INFINITE);
    CloseHandle(processo.hThread);
    CloseHandle(processo.hProcess);
  }
  LocalFree(programas);
  return 0;
}
