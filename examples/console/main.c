/* A console program that talks to terminal 0 through LUMQSB32.DLL: beside
   the virtual terminal it shows the terminal's panel, where the keypad and
   the reader can be used by hand. See Eco.h for what it does. */
#include <windows.h>

#include "Eco.h"

/* Between two reads that found nothing: the terminal is polled, as the
   device library offers no other way to wait for it. */
static void Espera(void) { Sleep(10); }

int main(void) {
  SetConsoleOutputCP(1252); /* the example prints Windows-1252 text */
  return ExecutaEco(stdout, Espera);
}
