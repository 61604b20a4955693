// Text out of the terminal's serial ports: the text, then LF, then CR, one
// library call per byte, stopping at the first byte the library refuses.
#include "LUMQSB32.h"
#include "pasPrincipal.h"

namespace {

constexpr char kSerial1 = 'S';
constexpr char kSerial2 = 'R';

}  // namespace

void TfrmPrincipal::btnEnviarClick(vcl::TObject*) {
  const vcl::AnsiString bytes = txtTexto->Text() + "\n\r";
  const char porta = rdbSerial1->Checked() ? kSerial1 : kSerial2;
  for (char byte : bytes) {
    // The terminal number is read afresh before every byte.
    if (Lumarq_KOVA_EnviaSerial(NumeroTerminal(), static_cast<unsigned char>(byte), porta) == 0) {
      vcl::Application->ShowMessage(L"Erro comunicação !!");
      return;
    }
  }
}
