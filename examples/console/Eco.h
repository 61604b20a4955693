/* The console example's work, apart from its entry point so that tests can
   run it against the virtual terminal: opens communication with terminal 0,
   writes a greeting on its display, echoes what its keypad sends until ENTER,
   arms its barcode/CMC-7 reader, prints the code it reads, and closes. */
#ifndef KOVA_EXEMPLO_ECO_H
#define KOVA_EXEMPLO_ECO_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the whole conversation with terminal 0. What the example prints goes
   to `saida` in Windows-1252, like the
   terminal's own texts. `espera` is called each time the terminal has nothing
   to read yet; the program passes a short pause, tests pass their script.
   Returns 0 when a code was read, 1 when the reading was cancelled (ESC) or
   timed out. */
int ExecutaEco(FILE* saida, void (*espera)(void));

#ifdef __cplusplus
}
#endif

#endif
