// The recorder: a LUMQSB32.DLL that stands in the place of the maker's,
// hands each call on to it and writes the call, with its result, its time
// and its thread, into a recording (formato/Gravacao.h). A run of idle
// polling still going on stands, as it is so far, at the end of the file,
// after every line written for good.
//
// At the first call it loads the real library (BibliotecaReal.h) and opens
// the recording (ArquivoDaGravacao.h). Whatever goes wrong, the program goes
// on: a real library that cannot answer is told in one notice and every call
// then gives 0 at once, as a terminal that does not answer; a recording that
// cannot be written is told in one notice and the calls go on to the real
// library, unrecorded. A notice is told from a thread of its own (win/Aviso.h):
// the call that finds the fault answers at once, and no call waits for the
// operator. No lock is held while the real library runs, so calls from other
// threads go on meanwhile.
#pragma once

#include <windows.h>

#include "Gravacao.h"

namespace kova::gravador {

// KOVAGRAVA_OCULTA=1 (or another yes: win::VariavelLigada): what the
// terminals send, the serial bytes and the display texts are written as
// placeholders (formato/Oculta.h).
inline constexpr const wchar_t* kVariavelOculta = L"KOVAGRAVA_OCULTA";

// The folder in %LOCALAPPDATA% where a recording goes by default when the
// program's writes beside the recorder would be redirected (a 32-bit program
// without a manifest: win/Virtualizacao.h).
inline constexpr const wchar_t* kPastaDoUsuario = L"KovaGrava";

// From the library's entry point: as it loads (the moment calls are timed
// from, or the recording an earlier load in the process made, to go on with
// it: Continuacao.h) and as it unloads (the runs in progress are written and
// the file cut to its text, only if no other thread holds the recorder's
// lock, such as one the system ended at process end; unloaded while the
// process goes on, the real library is freed too).
void AoCarregar(HMODULE proprio);
void AoDescarregar(bool processoTerminando);

// The real library's function numbered `funcao` (1 to 11, as in
// device::kFuncoes); null when there is no real library that can answer.
FARPROC FuncaoReal(int funcao);

// Milliseconds since the library was loaded.
double Agora();

// Writes a call that the real library answered into the recording before it
// returns; a repeat of an idle cycle already seen only counts, written with
// its run's counts when the run ends (formato/Series.h).
void Grava(formato::Registro chamada);

}  // namespace kova::gravador
