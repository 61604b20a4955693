// The panel of the virtual terminal: a window of our LUMQSB32.DLL that shows
// what the program does to the terminals and answers as a terminal would
// (README.md). This header is all the exports know of it (bringing it up and
// down, at a library call and at the library's unloading); the model knows
// nothing of it.
//
// It comes up by itself at the first call of one of the eleven library
// functions (never while the library is being loaded), unless
// KOVASIM_PAINEL=0 is set in the environment: on the calling thread when that
// thread has a window on screen, owned by that window; otherwise on a thread
// of its own (ThreadDoPainel.h). Tests bring it up on their own thread with
// KovaSim_MostraPainel. Its identifiers and design live in DesignPainel.h.
#pragma once

#include <windows.h>

namespace kova {

class Rede;

namespace painel {

// "0" in this environment variable keeps the panel from coming up by itself.
inline constexpr wchar_t kVariavelAmbiente[] = L"KOVASIM_PAINEL";

// Runs at every call of the eleven library functions, before the call takes
// the network's lock: brings the panel up the first time (see above).
void AoChamarBiblioteca(Rede& rede);

// Creates the panel on the calling thread if there is none, shows it without
// taking the focus and brings it up to date (on its own thread, whichever
// that is).
HWND Mostra(Rede& rede);

// Destroys the panel, whichever thread it lives on; one on its own thread,
// closed from another thread, is gone with that thread when this returns.
void Fecha();

// The operator's close, on the panel's thread: a panel on the program's
// thread only hides; one on its own thread is destroyed, its thread ending
// with it, and comes back only with KovaSim_MostraPainel.
void FechaPeloOperador(HWND janela);

// For the library's unloading, when no panel is left: releases the panel's
// window classes.
void AoDescarregar();

}  // namespace painel
}  // namespace kova
