/* The window of the tests' small C programs that poll on a timer: one
   visible window of a class of its own, its timer set, its messages run. */
#pragma once

#include <windows.h>

/* Makes the window (class `classe`, caption `titulo`, `procedimento`), sets
   its timer `timer` to `periodo` ms, and runs its messages until WM_QUIT:
   the quit message's code; `semJanela` when the window could not be made. */
static int RodaJanelaComTimer(const wchar_t* classe, const wchar_t* titulo, WNDPROC procedimento, UINT_PTR timer,
                              UINT periodo, int semJanela) {
  WNDCLASSW registro = {0};
  MSG mensagem;
  HWND janela;
  registro.lpfnWndProc = procedimento;
  registro.hInstance = GetModuleHandleW(NULL);
  registro.lpszClassName = classe;
  RegisterClassW(&registro);
  janela = CreateWindowW(classe, titulo, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240, 100, NULL, NULL,
                         registro.hInstance, NULL);
  if (janela == NULL) return semJanela;
  SetTimer(janela, timer, periodo, NULL);
  while (GetMessageW(&mensagem, NULL, 0, 0) > 0) DispatchMessageW(&mensagem);
  return (int)mensagem.wParam;
}
