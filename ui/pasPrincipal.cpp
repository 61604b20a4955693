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

  GroupBox1 = Componente<vcl::TGroupBox>(L"GroupBox1");
  btnIniciaComunicacao = Componente<vcl::TButton>(L"btnIniciaComunicacao");
  btnEncerraComunicacao = Componente<vcl::TButton>(L"btnEncerraComunicacao");
  GroupBox2 = Componente<vcl::TGroupBox>(L"GroupBox2");
  rdbVT100ESC = Componente<vcl::TRadioButton>(L"rdbVT100ESC");
  rdbVT100STX = Componente<vcl::TRadioButton>(L"rdbVT100STX");
  GroupBox3 = Componente<vcl::TGroupBox>(L"GroupBox3");
  mmoMensagem = Componente<vcl::TMemo>(L"mmoMensagem");
  btnStatus = Componente<vcl::TButton>(L"btnStatus");
  Label3 = Componente<vcl::TLabel>(L"Label3");
  txtMensagem = Componente<vcl::TEdit>(L"txtMensagem");
  btnEscreveDisplay = Componente<vcl::TButton>(L"btnEscreveDisplay");
  btnLimpaDisplay = Componente<vcl::TButton>(L"btnLimpaDisplay");
  btnLerTeclado = Componente<vcl::TButton>(L"btnLerTeclado");
  btnLimpar = Componente<vcl::TButton>(L"btnLimpar");
  GroupBox4 = Componente<vcl::TGroupBox>(L"GroupBox4");
  txtTexto = Componente<vcl::TEdit>(L"txtTexto");
  Label4 = Componente<vcl::TLabel>(L"Label4");
  rdbSerial1 = Componente<vcl::TRadioButton>(L"rdbSerial1");
  rdbSerial2 = Componente<vcl::TRadioButton>(L"rdbSerial2");
  btnEnviar = Componente<vcl::TButton>(L"btnEnviar");
  Label5 = Componente<vcl::TLabel>(L"Label5");
  txtIdTerminal = Componente<vcl::TEdit>(L"txtIdTerminal");
  btnLerLeitor = Componente<vcl::TButton>(L"btnLerLeitor");
  GroupBox5 = Componente<vcl::TGroupBox>(L"GroupBox5");
  Label1 = Componente<vcl::TLabel>(L"Label1");
  txtLinha = Componente<vcl::TEdit>(L"txtLinha");
  Label2 = Componente<vcl::TLabel>(L"Label2");
  txtColuna = Componente<vcl::TEdit>(L"txtColuna");
  btnPosicionaCursor = Componente<vcl::TButton>(L"btnPosicionaCursor");
  rdbNormal = Componente<vcl::TRadioButton>(L"rdbNormal");
  rdbPiscante = Componente<vcl::TRadioButton>(L"rdbPiscante");
  btnSair = Componente<vcl::TButton>(L"btnSair");

  // Timer1: disabled, 100 ms, Timer1Timer, Tag 0.
  Timer1 = Adiciona(std::make_unique<vcl::TTimer>(L"Timer1"));
  Timer1->SetInterval(100);
  Timer1->SetOnTimer({this, &TfrmPrincipal::Timer1Timer});

  btnIniciaComunicacao->OnClick = {this, &TfrmPrincipal::btnIniciaComunicacaoClick};
  btnEncerraComunicacao->OnClick = {this, &TfrmPrincipal::btnEncerraComunicacaoClick};
  btnStatus->OnClick = {this, &TfrmPrincipal::btnStatusClick};
  btnEscreveDisplay->OnClick = {this, &TfrmPrincipal::btnEscreveDisplayClick};
  btnLimpaDisplay->OnClick = {this, &TfrmPrincipal::btnLimpaDisplayClick};
  btnLerTeclado->OnClick = {this, &TfrmPrincipal::btnLerTecladoClick};
  btnLimpar->OnClick = {this, &TfrmPrincipal::btnLimparClick};
  btnEnviar->OnClick = {this, &TfrmPrincipal::btnEnviarClick};
  btnLerLeitor->OnClick = {this, &TfrmPrincipal::btnLerLeitorClick};
  btnPosicionaCursor->OnClick = {this, &TfrmPrincipal::btnPosicionaCursorClick};
  btnSair->OnClick = {this, &TfrmPrincipal::btnSairClick};
  OnClose = {this, &TfrmPrincipal::FormClose};
}

std::int32_t TfrmPrincipal::NumeroTerminal() const { return TextoParaInteiro(txtIdTerminal->Text()); }
