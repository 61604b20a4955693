// The library's entry point, for its unloading only: when a program unloads
// it (FreeLibrary), the panel's own thread is ended and its window classes
// released, so that nothing of the library runs or stays registered once its
// code is gone. At process end the system has already ended every other
// thread, and the windows go with the process: nothing to do then.
#include <windows.h>

#include "Painel.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD motivo, LPVOID reservado) {
  if (motivo == DLL_PROCESS_DETACH && reservado == nullptr) kova::painel::AoDescarregar();
  return TRUE;
}
