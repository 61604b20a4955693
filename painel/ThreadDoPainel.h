// The panel on a thread of its own, for a program that calls the library
// from a thread with no window on screen (a console program, a service, a
// worker thread): that thread creates the panel and runs its message loop
// until the panel is destroyed (KovaSim_FechaPainel, the operator's close)
// or the process ends.
//
// It is started by a library call, never while the library is being loaded.
// The thread holds a reference to the library, taken before the thread
// exists, and lets it go as its very last act (FreeLibraryAndExitThread):
// while the panel lives, a program's FreeLibrary does not unload the
// library, and no code of the library is ever unmapped under the thread.
// When the panel comes again, it comes on a new thread of its own.
#pragma once

#include <windows.h>

namespace kova {

class Rede;

namespace painel {

// Starts the panel's own thread, which shows the panel, unless one runs
// already whose panel is up or coming; returns once the panel is up (a few
// seconds at most) with its window, or null.
HWND IniciaThreadPropria(Rede& rede);

// Whether the calling thread is the panel's own thread.
bool NaThreadPropria();

// Whether the panel has lived on a thread of its own in this process.
bool ThreadPropriaJaUsada();

// Destroys the panel `janela` (from any thread); when it lives on its own
// thread and the caller is another thread, returns once that thread has
// ended too (a few seconds at most), so that a program that closes the
// panel and then ends leaves no thread of ours to be ended with the
// process.
void FechaEEspera(HWND janela);

// At the destruction of the panel's window, on its thread: on the panel's
// own thread, its message loop ends and the thread with it.
void AoDestruirPainel();

}  // namespace painel
}  // namespace kova
