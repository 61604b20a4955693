// Fixture for tests against the real main window: a fresh TfrmPrincipal on
// screen, a reset virtual terminal and poll state, a fake clock, and message
// boxes recorded and answered instead of shown.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "Application.h"
#include "Clock.h"
#include "Mensagens.h"
#include "SimControl.h"
#include "pasPrincipal.h"

namespace vcl {

// Two message boxes are the same box when text, title and flags agree.
bool operator==(const TCaixaMensagem& a, const TCaixaMensagem& b);
void PrintTo(const TCaixaMensagem& caixa, std::ostream* saida);

}  // namespace vcl

class Formulario : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TfrmPrincipal& form() { return *frmPrincipal; }

  // Presses a button through its window, as a mouse click does.
  static void Clica(vcl::TControl* botao);
  // Types a text into an edit box (UTF-16, as the operator's keyboard gives it).
  static void Escreve(vcl::TControl* campo, const std::wstring& texto);
  // Types `terminal` into its field and presses "Iniciar Comunicação".
  void IniciaNoTerminal(int terminal);
  // Checks a radio button as a click does.
  static void Marca(vcl::TRadioButton* radio);
  // Whether the application was told to terminate (WM_QUIT waiting); takes it.
  static bool TerminouAplicacao();

  // Delivers `quantos` ticks of Timer1 on demand.
  void Ticks(int quantos);
  // Delivers ticks while Timer1 is enabled, at most `limite`; returns how many.
  int TicksAteParar(int limite = 5000);

  // The fake clock: starts at an arbitrary local moment and moves only here.
  void AvancaRelogio(std::int64_t milissegundos) { agora_.milissegundos += milissegundos; }

  // Boxes the program opened, in order, each answered with IDOK.
  std::vector<vcl::TCaixaMensagem> caixas_;

 private:
  vcl::TDateTime agora_{13'400'000'000'000};
};
