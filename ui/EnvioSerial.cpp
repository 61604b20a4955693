// Text out of the terminal's serial ports.
#include "LUMQSB32.h"
#include "pasPrincipal.h"

void TfrmPrincipal::btnEnviarClick(vcl::TObject*) {}
