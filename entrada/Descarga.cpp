// The library's entry point. At its loading, the control API's thread
// starts when the environment asks for it. The library's own threads (the
// control API's, the panel's) each hold a reference to it and let it go as
// they end, and a panel on a thread of the program keeps the library loaded
// to process end: so when the library is unloaded (FreeLibrary, on whatever
// thread), none of its code runs anywhere else, and the unloading waits for
// no thread and ends none. It releases the panel's window classes. At
// process end the system has already ended every other thread, and the
// windows go with the process: nothing to do then but remove the control
// API's port files. In both cases a replay or a script in progress ends and
// its report is written, when the network's lock can be had.
#include <windows.h>

#include "Controle.h"
#include "Painel.h"
#include "RedeDoProcesso.h"
#include "ReproducaoNoProcesso.h"
#include "RoteiroNoProcesso.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD motivo, LPVOID reservado) {
  if (motivo == DLL_PROCESS_ATTACH) kova::controle::AoCarregar(kova::RedeDoProcesso());
  if (motivo != DLL_PROCESS_DETACH) return TRUE;
  const bool processoTerminando = reservado != nullptr;
  if (processoTerminando) {
    kova::controle::AoTerminarProcesso();
  } else {
    kova::painel::AoDescarregar();
  }
  kova::reproducao::AoDescarregar(kova::RedeDoProcesso(), processoTerminando);
  kova::roteiro::AoDescarregar(kova::RedeDoProcesso(), processoTerminando);
  return TRUE;
}
