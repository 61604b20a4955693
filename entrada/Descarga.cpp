// The library's entry point. At its loading, the control API's thread
// starts when the environment asks for it. When a program unloads it
// (FreeLibrary), the control API's and the panel's own threads are ended and
// the panel's window classes released, so that nothing of the library runs
// or stays registered once its code is gone. At process end the system has
// already ended every other thread, and the windows go with the process:
// nothing to do then but remove the control API's port files. In both cases
// a replay or a script in progress ends and its report is written.
#include <windows.h>

#include "Controle.h"
#include "Painel.h"
#include "RedeDoProcesso.h"
#include "ReproducaoNoProcesso.h"
#include "RoteiroNoProcesso.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD motivo, LPVOID reservado) {
  if (motivo == DLL_PROCESS_ATTACH) kova::controle::AoCarregar(kova::RedeDoProcesso());
  if (motivo != DLL_PROCESS_DETACH) return TRUE;
  kova::controle::AoDescarregar(reservado != nullptr);
  if (reservado == nullptr) kova::painel::AoDescarregar();
  kova::reproducao::AoDescarregar(kova::RedeDoProcesso(), reservado != nullptr);
  kova::roteiro::AoDescarregar(kova::RedeDoProcesso(), reservado != nullptr);
  return TRUE;
}
