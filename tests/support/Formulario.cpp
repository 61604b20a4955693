// The fixture of the main window's tests and the comparison of the message
// boxes they record.
#include "Formulario.h"

#include <ostream>

namespace vcl {

// Declared in vcl, the namespace of TCaixaMensagem, so that GoogleTest finds it by
// argument-dependent lookup when it compares boxes or vectors of them.
bool operator==(const TCaixaMensagem& a, const TCaixaMensagem& b) {
  return a.texto == b.texto && a.titulo == b.titulo && a.flags == b.flags;
}

// The title is compared but not printed, so two boxes that differ only there look alike in a
// failure message.
void PrintTo(const TCaixaMensagem& caixa, std::ostream* saida) {
  *saida << '"' << DaJanela(caixa.texto) << "\" flags " << caixa.flags;
}

}  // namespace vcl

// The clocks and the message box hook go in before the form is created, so that its creation
// already runs under them.
void Formulario::SetUp() {
  sim::Reinicia();
  ReiniciaEstadoDaUnidade();
  // The function holds this fixture's `this`, so TearDown must take it out before the fixture is
  // destroyed.
  vcl::DefineRelogio([this] { return agora_; });
  // Work never takes time unless a test says so: no time budget runs out.
  vcl::DefineRelogioMonotonico([] { return std::int64_t{0}; });
  vcl::Application->DefineMessageBoxHook([this](const vcl::TCaixaMensagem& caixa) {
    caixas_.push_back(caixa);
    return IDOK;
  });
  vcl::Application->CreateForm(frmPrincipal);
  frmPrincipal->Show();
  SetForegroundWindow(frmPrincipal->Handle());
  ProcessaMensagens();
}

void Formulario::TearDown() {
  vcl::Application->DestroyForms();
  frmPrincipal = nullptr;
  // Called for its effect: it takes a waiting WM_QUIT out of the queue so that the next test does
  // not find it.
  TerminouAplicacao();
  ProcessaMensagens();
  vcl::Application->DefineMessageBoxHook({});
  vcl::DefineRelogio({});
  vcl::DefineRelogioMonotonico({});
  vcl::TTimer::DefineSistema({});
}

// Sent, so the click has been handled when this returns.
void Formulario::Clica(vcl::TControl* botao) { SendMessageW(botao->Handle(), BM_CLICK, 0, 0); }

void Formulario::Escreve(vcl::TControl* campo, const std::wstring& texto) {
  SetWindowTextW(campo->Handle(), texto.c_str());
}

void Formulario::IniciaNoTerminal(int terminal) {
  Escreve(form().txtIdTerminal, std::to_wstring(terminal));
  Clica(form().btnIniciaComunicacao);
}

void Formulario::Marca(vcl::TRadioButton* radio) { Clica(radio); }

bool Formulario::TerminouAplicacao() {
  MSG mensagem;
  return PeekMessageW(&mensagem, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

void Formulario::Ticks(int quantos) {
  for (int i = 0; i < quantos; ++i) frmPrincipal->Timer1->Tick();
}

int Formulario::TicksAteParar(int limite) {
  int ticks = 0;
  // The limit keeps a timer that never stops from hanging the test; a result equal to `limite` may
  // mean it was still running.
  while (frmPrincipal->Timer1->Enabled() && ticks < limite) {
    frmPrincipal->Timer1->Tick();
    ++ticks;
  }
  return ticks;
}
