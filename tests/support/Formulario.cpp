#include "Formulario.h"

void Formulario::SetUp() {
  sim::Reinicia();
  ReiniciaEstadoDaUnidade();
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
  TerminouAplicacao();
  ProcessaMensagens();
  vcl::Application->DefineMessageBoxHook({});
  vcl::DefineRelogio({});
  vcl::DefineRelogioMonotonico({});
  vcl::TTimer::DefineSistema({});
}

void Formulario::Clica(vcl::TControl* botao) { SendMessageW(botao->Handle(), BM_CLICK, 0, 0); }

void Formulario::Escreve(vcl::TControl* campo, const std::wstring& texto) {
  SetWindowTextW(campo->Handle(), texto.c_str());
}

void Formulario::Marca(vcl::TRadioButton* radio) { Clica(radio); }

void Formulario::ProcessaMensagens() {
  MSG mensagem;
  while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
    if (mensagem.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(mensagem.wParam));  // keep it for TerminouAplicacao
      break;
    }
    if (mensagem.message == WM_TIMER) continue;  // ticks are delivered on demand
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
}

bool Formulario::TerminouAplicacao() {
  MSG mensagem;
  return PeekMessageW(&mensagem, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

void Formulario::Ticks(int quantos) {
  for (int i = 0; i < quantos; ++i) frmPrincipal->Timer1->Tick();
}

int Formulario::TicksAteParar(int limite) {
  int ticks = 0;
  while (frmPrincipal->Timer1->Enabled() && ticks < limite) {
    frmPrincipal->Timer1->Tick();
    ++ticks;
  }
  return ticks;
}
