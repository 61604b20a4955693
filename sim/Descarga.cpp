// The library's entry point, for its unloading only: when a program unloads
// it (FreeLibrary), the panel's own thread is ended and its window classes
// released, so that nothing of the library runs or stays registered once its
// code is gone. At process end the system has already ended every other
// thread, and the windows go with the process: nothing to do then. In both
// cases a replay or a script in progress ends and its report is written.
#include <windows.h>

#include "Painel.h"
#include "RedeDoProcesso.h"
#include "ReproducaoNoProcesso.h"
#include "RoteiroNoProcesso.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD motivo, LPVOID reservado) {
  if (motivo != DLL_PROCESS_DETACH) return TRUE;
  if (reservado == nullptr) kova::painel::AoDescarregar();
  kova::reproducao::AoDescarregar(kova::RedeDoProcesso(), reservado != nullptr);
  kova::roteiro::AoDescarregar(kova::RedeDoProcesso(), reservado != nullptr);
  return TRUE;
}
