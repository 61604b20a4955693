// Starting, serving and ending the panel's own thread.
#include "ThreadDoPainel.h"

#include <memory>
#include <mutex>

#include "Painel.h"

namespace kova::painel {
namespace {

constexpr DWORD kEsperaMaxima = 5000;  // ms, for the panel to come or to go

struct FechaHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, FechaHandle>;

std::mutex guarda;  // over the state below
Handle thread;
DWORD idThread = 0;
Handle pronto;     // set by the thread once its panel is up
Handle semPainel;  // set by the thread once its panel is destroyed

DWORD WINAPI Executa(void* parametro) {
  Mostra(*static_cast<Rede*>(parametro));
  SetEvent(pronto.get());
  MSG mensagem;
  while (GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
  Fecha();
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
  thread.reset(CreateThread(nullptr, 0, &Executa, &rede, 0, &idThread));
  if (thread == nullptr) {
    idThread = 0;
    return;
  }
  // The panel is up when the call that brought it returns, so the program
  // sees its first calls there. A caller that holds the loader's lock keeps
  // the new thread from starting: then this gives up after a while.
  const HANDLE esperados[] = {pronto.get(), thread.get()};
  WaitForMultipleObjects(2, esperados, FALSE, kEsperaMaxima);
}

DWORD ThreadPropria() {
  const std::lock_guard trava(guarda);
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
