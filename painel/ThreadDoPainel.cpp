// Starting and serving the panel's own thread, and its end.
#include "ThreadDoPainel.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <span>

#include "Barreira.h"
#include "JanelaPainel.h"
#include "Painel.h"

namespace kova::painel {
namespace {

constexpr DWORD kEsperaMaxima = 5000;  // ms, for the panel to come

struct FechaHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, FechaHandle>;

// What a start shares with its thread; the thread's copy keeps it alive
// after a starter that gave up waiting.
struct Inicio {
  Rede* rede = nullptr;
  Handle pronto;  // set by the thread once its panel is up, or it could not be
};

std::mutex guarda;  // one start at a time
// The own thread whose panel is up or coming; 0 once that panel is gone
// (read without the lock too: by the thread itself, while its starter holds
// the lock waiting for the panel).
std::atomic<DWORD> idThread = 0;
std::atomic<bool> usada = false;

bool PainelDestaThread() {
  const HWND janela = janelaPainel.load();
  return janela != nullptr && GetWindowThreadProcessId(janela, nullptr) == GetCurrentThreadId();
}

// The thread runs in the program's process, which is not ours: no exception
// leaves it. One that escapes bringing the panel up ends the thread; one in
// handling a message ends only that.
void Serve(std::unique_ptr<std::shared_ptr<Inicio>> parametro) {
  const std::shared_ptr<Inicio> inicio = std::move(*parametro);
  parametro.reset();
  Barreira([&] { Mostra(*inicio->rede); });
  const bool comPainel = PainelDestaThread();
  SetEvent(inicio->pronto.get());
  if (comPainel) {
    MSG mensagem;
    while (GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
      Barreira([&] {
        TranslateMessage(&mensagem);
        DispatchMessageW(&mensagem);
      });
    }
    // A loop ended otherwise than by the panel's destruction leaves no
    // window behind.
    if (PainelDestaThread()) Barreira([] { Fecha(); });
  }
  DWORD propria = GetCurrentThreadId();
  idThread.compare_exchange_strong(propria, 0);
}

// Waits until one of `objetos` is set, a few seconds at most. Messages the
// panel's thread sends to the caller's windows meanwhile are answered.
void EsperaAtendendo(std::span<const HANDLE> objetos) {
  const DWORD quantos = static_cast<DWORD>(objetos.size());
  for (const ULONGLONG limite = GetTickCount64() + kEsperaMaxima;;) {
    const ULONGLONG agora = GetTickCount64();
    if (agora >= limite) return;
    const DWORD resultado = MsgWaitForMultipleObjects(quantos, objetos.data(), FALSE,
                                                      static_cast<DWORD>(limite - agora), QS_SENDMESSAGE);
    if (resultado != WAIT_OBJECT_0 + quantos) return;
    MSG mensagem;
    PeekMessageW(&mensagem, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

DWORD WINAPI Executa(void* parametro) {
  Serve(std::unique_ptr<std::shared_ptr<Inicio>>(static_cast<std::shared_ptr<Inicio>*>(parametro)));
  // Nothing of the library is left on this thread's stack: its reference
  // goes, the library with it when it is the last one (the unloading then
  // runs here).
  FreeLibraryAndExitThread(Modulo(), 0);
}

}  // namespace

HWND IniciaThreadPropria(Rede& rede) {
  const std::lock_guard trava(guarda);
  if (idThread != 0) return janelaPainel.load();
  auto inicio = std::make_shared<Inicio>();
  inicio->rede = &rede;
  inicio->pronto.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (inicio->pronto == nullptr) return nullptr;
  // The thread's reference to the library, taken before the thread exists,
  // so that it never runs in code a FreeLibrary has unmapped.
  HMODULE modulo = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Executa), &modulo))
    return nullptr;
  auto parametro = std::make_unique<std::shared_ptr<Inicio>>(inicio);
  DWORD id = 0;
  // Suspended until it is known as the panel's own thread.
  const Handle thread(CreateThread(nullptr, 0, &Executa, parametro.get(), CREATE_SUSPENDED, &id));
  if (thread == nullptr) {
    FreeLibrary(modulo);
    return nullptr;
  }
  parametro.release();  // the thread's now
  idThread = id;
  usada = true;
  ResumeThread(thread.get());
  // The panel is up when the call that brought it returns, so the program
  // sees its first calls there. A caller that holds the loader's lock keeps
  // the new thread from starting: then this gives up after a while.
  const HANDLE esperados[] = {inicio->pronto.get(), thread.get()};
  EsperaAtendendo(esperados);
  return janelaPainel.load();
}

bool NaThreadPropria() { return idThread != 0 && idThread == GetCurrentThreadId(); }

bool ThreadPropriaJaUsada() { return usada; }

void FechaEEspera(HWND janela) {
  // The thread is opened before the panel goes, while it is surely alive.
  const DWORD propria = idThread;
  Handle thread;
  if (propria != 0 && propria != GetCurrentThreadId() && GetWindowThreadProcessId(janela, nullptr) == propria)
    thread.reset(OpenThread(SYNCHRONIZE, FALSE, propria));
  SendMessageW(janela, kMensagemFecha, 0, 0);
  // Outside any lock of the library; a caller that holds the loader's lock
  // keeps the thread from ending (its thread-detach notifications wait for
  // that lock): then this gives up after a while.
  if (thread == nullptr) return;
  const HANDLE esperado[] = {thread.get()};
  EsperaAtendendo(esperado);
}

void AoDestruirPainel() {
  DWORD propria = GetCurrentThreadId();
  if (idThread.compare_exchange_strong(propria, 0)) PostQuitMessage(0);
}

}  // namespace kova::painel
