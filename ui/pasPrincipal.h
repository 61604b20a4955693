// Unit pasPrincipal: the main window TfrmPrincipal and the poll state that
// outlives its handlers. Each handler lives in the file named for what it
// does (Comunicacao.cpp, LeituraTeclado.cpp...), and what they share in
// files of its own (DesignPrincipal.cpp, Leituras.cpp...).
#pragma once

#include <cstdint>

#include "Application.h"
#include "Clock.h"
#include "Form.h"
#include "StdCtrls.h"
#include "AnsiString.h"
#include "Timer.h"

class TfrmPrincipal : public vcl::TForm {
 public:
  TfrmPrincipal();

  // Components, in their declaration order.
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TButton* btnIniciaComunicacao = nullptr;
  vcl::TButton* btnEncerraComunicacao = nullptr;
  vcl::TGroupBox* GroupBox2 = nullptr;
  vcl::TRadioButton* rdbVT100ESC = nullptr;
  vcl::TRadioButton* rdbVT100STX = nullptr;
  vcl::TGroupBox* GroupBox3 = nullptr;
  vcl::TMemo* mmoMensagem = nullptr;
  vcl::TButton* btnStatus = nullptr;
  vcl::TTimer* Timer1 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TEdit* txtMensagem = nullptr;
  vcl::TButton* btnEscreveDisplay = nullptr;
  vcl::TButton* btnLimpaDisplay = nullptr;
  vcl::TButton* btnLerTeclado = nullptr;
  vcl::TButton* btnLimpar = nullptr;
  vcl::TGroupBox* GroupBox4 = nullptr;
  vcl::TEdit* txtTexto = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TRadioButton* rdbSerial1 = nullptr;
  vcl::TRadioButton* rdbSerial2 = nullptr;
  vcl::TButton* btnEnviar = nullptr;
  vcl::TLabel* Label5 = nullptr;
  vcl::TEdit* txtIdTerminal = nullptr;
  vcl::TButton* btnLerLeitor = nullptr;
  vcl::TGroupBox* GroupBox5 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TEdit* txtLinha = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TEdit* txtColuna = nullptr;
  vcl::TButton* btnPosicionaCursor = nullptr;
  vcl::TRadioButton* rdbNormal = nullptr;
  vcl::TRadioButton* rdbPiscante = nullptr;
  vcl::TButton* btnSair = nullptr;

  // Event handlers, in their declaration order.
  void btnIniciaComunicacaoClick(vcl::TObject* Sender);
  void btnEncerraComunicacaoClick(vcl::TObject* Sender);
  void btnStatusClick(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);
  void btnEscreveDisplayClick(vcl::TObject* Sender);
  void btnLimpaDisplayClick(vcl::TObject* Sender);
  void btnLerTecladoClick(vcl::TObject* Sender);
  void btnLimparClick(vcl::TObject* Sender);
  void btnEnviarClick(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void btnLerLeitorClick(vcl::TObject* Sender);
  void btnPosicionaCursorClick(vcl::TObject* Sender);
  void btnSairClick(vcl::TObject* Sender);

  // Tick routines that the readers install in Timer1.
  void LerRespostaStatus(vcl::TObject* Sender);
  void LerRespostaLeitor(vcl::TObject* Sender);

 private:
  // The terminal number: the text of txtIdTerminal, converted at each use.
  std::int32_t NumeroTerminal() const;
};

extern TfrmPrincipal* frmPrincipal;

// Poll state shared by the readers: one of each for the whole run.
extern vcl::AnsiString BufferResposta;  // the reply being assembled; keeps zero and control bytes
extern vcl::TDateTime InicioLeitura;    // when the current timed reading began
extern bool ModoTeclado;                // set by the two reading toggles

// Puts the poll state back as at program start (tests start each case so).
void ReiniciaEstadoDaUnidade();
