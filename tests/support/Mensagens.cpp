// Drains the calling thread's message queue for a test.
#include "Mensagens.h"

#include <windows.h>

void ProcessaMensagens() {
  MSG mensagem;
  while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
    if (mensagem.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(mensagem.wParam));
      break;
    }
    if (mensagem.message == WM_TIMER) continue;
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
}
