// Commands to the terminal's display: text, clearing, cursor. Each number is
// converted when it is needed; a conversion error ends the handler at that
// step, and what went out before it stays sent.
#include "LUMQSB32.h"
#include "Protocolo.h"
#include "TextoParaInteiro.h"
#include "pasPrincipal.h"

void TfrmPrincipal::btnEscreveDisplayClick(vcl::TObject*) {
  // Sent as typed: not trimmed, not cut to the display, empty included.
  vcl::AnsiString texto = txtMensagem->Text();
  Lumarq_KOVA_EscreveDisplay(NumeroTerminal(), texto.c_str());
}

void TfrmPrincipal::btnLimpaDisplayClick(vcl::TObject*) { Lumarq_KOVA_LimpaDisplay(NumeroTerminal()); }

// The style goes out before the line and the column are converted, and the
// column is converted before the line.
void TfrmPrincipal::btnPosicionaCursorClick(vcl::TObject*) {
  int estilo = rdbNormal->Checked() ? device::kCursorNormal : device::kCursorPiscante;
  Lumarq_KOVA_ComandoGenerico(NumeroTerminal(), estilo);
  std::int32_t coluna = TextoParaInteiro(txtColuna->Text());
  std::int32_t linha = TextoParaInteiro(txtLinha->Text());
  Lumarq_KOVA_PosicionaCursor(NumeroTerminal(), linha, coluna);
}
