// Commands to the terminal's display: text, clearing, cursor.
#include "LUMQSB32.h"
#include "pasPrincipal.h"

void TfrmPrincipal::btnEscreveDisplayClick(vcl::TObject*) {}

void TfrmPrincipal::btnLimpaDisplayClick(vcl::TObject*) {}

void TfrmPrincipal::btnPosicionaCursorClick(vcl::TObject*) {}
