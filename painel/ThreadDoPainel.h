// The panel on a thread of its own, for a program that calls the library
// from a thread with no window on screen (a console program, a service, a
// worker thread): that thread creates the panel and runs its message loop
// until the process ends or the library is unloaded.
//
// It is started by a library call, never while the library is being loaded.
// At process end the system ends it with every other thread; when the
// library is unloaded, EncerraThreadPropria ends it first.
#pragma once

#include <windows.h>

namespace kova {

class Rede;

namespace painel {

// Starts the panel's own thread, which shows the panel, unless it runs
// already; returns once the panel is up (a few seconds at most).
void IniciaThreadPropria(Rede& rede);

// Brings the panel up again on its own thread, after something destroyed
// it there (KovaSim_FechaPainel); returns its window once it is up (a few
// seconds at most), or null when there is no such thread.
HWND TrazPainelNaThreadPropria();

// The id of the panel's own thread; 0 when none was started.
DWORD ThreadPropria();

// For the library's unloading: stops the thread's loop, waits (a few seconds
// at most) until its panel is destroyed, then ends the thread. The thread
// parks itself outside any lock before it is ended, so no code of the
// library runs on it afterwards.
void EncerraThreadPropria();

}  // namespace painel
}  // namespace kova
