// The main window's construction (its components found and bound) and the
// poll state shared by the readers.
#include "pasPrincipal.h"

#include "DesignPrincipal.h"
#include "Leituras.h"
#include "TextoParaInteiro.h"

TfrmPrincipal* frmPrincipal = nullptr;

vcl::AnsiString BufferResposta;
vcl::TDateTime InicioLeitura;
bool ModoTeclado = false;

void ReiniciaEstadoDaUnidade() {
  BufferResposta.clear();
  InicioLeitura = vcl::TDateTime{};
  ModoTeclado = false;
  NovaLeitura();
}

TfrmPrincipal::TfrmPrincipal() : TForm(L"TfrmPrincipal", kDesignFormPrincipal) {
  CriaComponentes(DesignComponentesPrincipal());

  // Each component by its design name, with its click handler.
  Liga(GroupBox1, L"GroupBox1");
  Liga(btnIniciaComunicacao, L"btnIniciaComunicacao", &TfrmPrincipal::btnIniciaComunicacaoClick);
  Liga(btnEncerraComunicacao, L"btnEncerraComunicacao", &TfrmPrincipal::btnEncerraComunicacaoClick);
  Liga(GroupBox2, L"GroupBox2");
  Liga(rdbVT100ESC, L"rdbVT100ESC");
  Liga(rdbVT100STX, L"rdbVT100STX");
  Liga(GroupBox3, L"GroupBox3");
  Liga(mmoMensagem, L"mmoMensagem");
  Liga(btnStatus, L"btnStatus", &TfrmPrincipal::btnStatusClick);
  Liga(Label3, L"Label3");
  Liga(txtMensagem, L"txtMensagem");
  Liga(btnEscreveDisplay, L"btnEscreveDisplay", &TfrmPrincipal::btnEscreveDisplayClick);
  Liga(btnLimpaDisplay, L"btnLimpaDisplay", &TfrmPrincipal::btnLimpaDisplayClick);
  Liga(btnLerTeclado, L"btnLerTeclado", &TfrmPrincipal::btnLerTecladoClick);
  Liga(btnLimpar, L"btnLimpar", &TfrmPrincipal::btnLimparClick);
  Liga(GroupBox4, L"GroupBox4");
  Liga(txtTexto, L"txtTexto");
  Liga(Label4, L"Label4");
  Liga(rdbSerial1, L"rdbSerial1");
  Liga(rdbSerial2, L"rdbSerial2");
  Liga(btnEnviar, L"btnEnviar", &TfrmPrincipal::btnEnviarClick);
  Liga(Label5, L"Label5");
  Liga(txtIdTerminal, L"txtIdTerminal");
  Liga(btnLerLeitor, L"btnLerLeitor", &TfrmPrincipal::btnLerLeitorClick);
  Liga(GroupBox5, L"GroupBox5");
  Liga(Label1, L"Label1");
  Liga(txtLinha, L"txtLinha");
  Liga(Label2, L"Label2");
  Liga(txtColuna, L"txtColuna");
  Liga(btnPosicionaCursor, L"btnPosicionaCursor", &TfrmPrincipal::btnPosicionaCursorClick);
  Liga(rdbNormal, L"rdbNormal");
  Liga(rdbPiscante, L"rdbPiscante");
  Liga(btnSair, L"btnSair", &TfrmPrincipal::btnSairClick);

  // Timer1: disabled, 100 ms, Timer1Timer, Tag 0.
  Timer1 = Adiciona(std::make_unique<vcl::TTimer>(L"Timer1"));
  Timer1->SetInterval(100);
  Timer1->SetOnTimer({this, &TfrmPrincipal::Timer1Timer});

  OnClose = {this, &TfrmPrincipal::FormClose};
}

std::int32_t TfrmPrincipal::NumeroTerminal() const { return TextoParaInteiro(txtIdTerminal->Text()); }
