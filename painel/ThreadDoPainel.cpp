// Starting, serving and ending the panel's own thread.
#include "ThreadDoPainel.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "Barreira.h"
#include "JanelaPainel.h"
#include "Painel.h"

namespace kova::painel {
namespace {

constexpr DWORD kEsperaMaxima = 5000;  // ms, for the panel to come or to go
// Asks the thread, whose panel was destroyed, to bring it up again.
constexpr UINT kMensagemTrazPainel = WM_APP + 20;

struct FechaHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, FechaHandle>;

std::mutex guarda;  // over the state below
Handle thread;
// Read without the lock too: the thread asks for it while its starter holds
// the lock, waiting for the panel.
std::atomic<DWORD> idThread = 0;
Handle pronto;     // set by the thread once its panel is up
Handle semPainel;  // set by the thread once its panel is destroyed

// The thread runs in the program's process, which is not ours: no exception
// leaves it. One that escapes bringing the panel up, or handling one message,
// ends only that; the thread goes on serving the panel.
DWORD WINAPI Executa(void* parametro) {
  Rede& rede = *static_cast<Rede*>(parametro);
  Barreira([&] { Mostra(rede); });
  SetEvent(pronto.get());
  MSG mensagem;
  while (GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    if (mensagem.hwnd == nullptr && mensagem.message == kMensagemTrazPainel) {
      Barreira([&] { Mostra(rede); });
      SetEvent(pronto.get());
      continue;
    }
    Barreira([&] {
      TranslateMessage(&mensagem);
      DispatchMessageW(&mensagem);
    });
  }
  Barreira([] { Fecha(); });
  SetEvent(semPainel.get());
  // The library is being unloaded by the thread that posted WM_QUIT: it
  // ends this thread here. Returning would run the library's code while it
  // goes away.
  Sleep(INFINITE);
  return 0;
}

}  // namespace

void IniciaThreadPropria(Rede& rede) {
  const std::lock_guard trava(guarda);
  if (thread != nullptr) return;
  pronto.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  semPainel.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  DWORD id = 0;
  thread.reset(CreateThread(nullptr, 0, &Executa, &rede, 0, &id));
  if (thread == nullptr) return;
  idThread = id;
  // The panel is up when the call that brought it returns, so the program
  // sees its first calls there. A caller that holds the loader's lock keeps
  // the new thread from starting: then this gives up after a while.
  const HANDLE esperados[] = {pronto.get(), thread.get()};
  WaitForMultipleObjects(2, esperados, FALSE, kEsperaMaxima);
}

HWND TrazPainelNaThreadPropria() {
  HANDLE esperados[2];
  {
    const std::lock_guard trava(guarda);
    if (thread == nullptr) return nullptr;
    ResetEvent(pronto.get());
    if (!PostThreadMessageW(idThread, kMensagemTrazPainel, 0, 0)) return nullptr;
    esperados[0] = pronto.get();
    esperados[1] = thread.get();
  }
  // The handles stay open: only the library's unloading closes them, and no
  // call of the library runs then. Messages the panel's thread sends to the
  // caller's windows meanwhile are answered.
  for (const ULONGLONG limite = GetTickCount64() + kEsperaMaxima;;) {
    const ULONGLONG agora = GetTickCount64();
    if (agora >= limite) break;
    const DWORD resultado =
        MsgWaitForMultipleObjects(2, esperados, FALSE, static_cast<DWORD>(limite - agora), QS_SENDMESSAGE);
    if (resultado != WAIT_OBJECT_0 + 2) break;
    MSG mensagem;
    PeekMessageW(&mensagem, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return janelaPainel.load();
}

DWORD ThreadPropria() {
  return idThread;
}

void EncerraThreadPropria() {
  const std::lock_guard trava(guarda);
  if (thread == nullptr) return;
  // A thread that has not made its message queue yet gets it from this
  // PostThreadMessage's failure being retried: the queue exists once the
  // thread has created the panel.
  for (DWORD esperado = 0; !PostThreadMessageW(idThread, WM_QUIT, 0, 0) && esperado < kEsperaMaxima;
       esperado += 10) {
    if (WaitForSingleObject(thread.get(), 10) == WAIT_OBJECT_0) break;
  }
  WaitForSingleObject(semPainel.get(), kEsperaMaxima);
  TerminateThread(thread.get(), 0);
  WaitForSingleObject(thread.get(), kEsperaMaxima);
  thread.reset();
  pronto.reset();
  semPainel.reset();
  idThread = 0;
}

}  // namespace kova::painel
