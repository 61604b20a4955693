// Text out of the terminal's serial ports: the text, then LF, then CR, one
// library call per byte, stopping at the first byte the library refuses.
#include "LUMQSB32.h"
#include "Protocolo.h"
#include "pasPrincipal.h"

void TfrmPrincipal::btnEnviarClick(vcl::TObject*) {
  const vcl::AnsiString bytes = txtTexto->Text() + "\n\r";
  const char porta = rdbSerial1->Checked() ? device::kSerial1 : device::kSerial2;
  for (char byte : bytes) {
    // The terminal number is read afresh before every byte.
    if (Lumarq_KOVA_EnviaSerial(NumeroTerminal(), static_cast<unsigned char>(byte), porta) == 0) {
      vcl::Application->ShowMessage(L"Erro comunicação !!");
      return;
    }
  }
}
