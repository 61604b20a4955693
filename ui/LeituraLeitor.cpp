// The barcode/CMC-7 reading: its toggle and its tick routine.
#include "LUMQSB32.h"
#include "pasPrincipal.h"

void TfrmPrincipal::btnLerLeitorClick(vcl::TObject*) {}

void TfrmPrincipal::LerRespostaLeitor(vcl::TObject*) {}
