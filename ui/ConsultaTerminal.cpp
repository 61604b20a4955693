// The terminal data query: the request and its tick routine.
#include "LUMQSB32.h"
#include "pasPrincipal.h"

void TfrmPrincipal::btnStatusClick(vcl::TObject*) {}

void TfrmPrincipal::LerRespostaStatus(vcl::TObject*) {}
