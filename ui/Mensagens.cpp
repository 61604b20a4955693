// The message log's own button, and the end of the program.
#include "pasPrincipal.h"

void TfrmPrincipal::btnLimparClick(vcl::TObject*) { mmoMensagem->Clear(); }

void TfrmPrincipal::btnSairClick(vcl::TObject*) { Close(); }
