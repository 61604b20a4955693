// Opening and closing communication with the terminals.
#include "LUMQSB32.h"
#include "Protocolo.h"
#include "pasPrincipal.h"

namespace {

// Stops whatever reading the timer serves, then closes communication.
void EncerraComunicacao(TfrmPrincipal& form) {
  form.Timer1->SetEnabled(false);
  Lumarq_KOVA_FechaComunicacao();
}

}  // namespace

void TfrmPrincipal::btnIniciaComunicacaoClick(vcl::TObject*) {
  if (txtIdTerminal->Text().empty()) {
    vcl::Application->MessageBox(L"Informe o número do terminal !", L"Atenção", MB_OK | MB_ICONINFORMATION);
    SetFocus(txtIdTerminal->Handle());
    return;
  }
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_SelecionaProtocolo(rdbVT100ESC->Checked() ? device::kProtocoloEsc : device::kProtocoloStxEtx);
}

void TfrmPrincipal::btnEncerraComunicacaoClick(vcl::TObject*) { EncerraComunicacao(*this); }

// The close event of the window, for "Sair" and every other close request.
void TfrmPrincipal::FormClose(vcl::TObject*, vcl::TCloseAction&) { EncerraComunicacao(*this); }
