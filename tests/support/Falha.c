/* A program that crashes after two library calls: it opens communication
   with terminal 0 and writes an error on its display, then writes through a
   null pointer. */
#include "LUMQSB32.h"

int main(void) {
  volatile int* nenhum = 0;
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_EscreveDisplay(0, "ERRO 42");
  *nenhum = 42;
  return 0;
}
