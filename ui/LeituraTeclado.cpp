// The keyboard/CCD reading: its toggle and its tick routine.
#include "LUMQSB32.h"
#include "pasPrincipal.h"

void TfrmPrincipal::btnLerTecladoClick(vcl::TObject*) {}

void TfrmPrincipal::Timer1Timer(vcl::TObject*) {}
