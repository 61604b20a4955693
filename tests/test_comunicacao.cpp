// Opening and closing communication, and the ways the window closes.
#include <gtest/gtest.h>

#include "Formulario.h"

using Comunicacao = Formulario;

using sim::Funcoes;

// The STX button selects protocol 0 and the ESC button protocol 1. Marking one unmarks the other.
// A second click opens again without a closing in between, so both calls appear twice in the
// journal.
TEST_F(Comunicacao, OpensWithTheCheckedProtocol) {
  Clica(form().btnIniciaComunicacao);
  EXPECT_EQ(Funcoes(), (std::vector<int>{KovaSim_IniciaComunicacao, KovaSim_SelecionaProtocolo}));
  EXPECT_EQ(sim::Chamadas(KovaSim_SelecionaProtocolo)[0].argumentos[0], 0);
  EXPECT_TRUE(sim::ComunicacaoAberta());

  Marca(form().rdbVT100ESC);
  EXPECT_TRUE(form().rdbVT100ESC->Checked());
  EXPECT_FALSE(form().rdbVT100STX->Checked());
  Clica(form().btnIniciaComunicacao);
  auto protocolos = sim::Chamadas(KovaSim_SelecionaProtocolo);
  ASSERT_EQ(protocolos.size(), 2u) << "two clicks, two openings, each with its protocol";
  EXPECT_EQ(protocolos[1].argumentos[0], 1);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_IniciaComunicacao), 2);
  EXPECT_TRUE(caixas_.empty());
}

// The opening only asks whether the field is empty and does not convert it: "abc", which the
// display commands refuse, passes here without a box.
TEST_F(Comunicacao, AnyTextThatIsNotEmptyLetsTheOpeningGoAhead) {
  for (const wchar_t* texto : {L" ", L"abc", L"99"}) {
    sim::LimpaChamadas();
    Escreve(form().txtIdTerminal, texto);
    Clica(form().btnIniciaComunicacao);
    EXPECT_EQ(Funcoes(), (std::vector<int>{KovaSim_IniciaComunicacao, KovaSim_SelecionaProtocolo})) << texto;
  }
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Comunicacao, EmptyTerminalNumberAsksForItAndSendsNothing) {
  Escreve(form().txtIdTerminal, L"");
  // The focus is put on the button first, so that finding it on the terminal field afterwards
  // proves that the handler moved it.
  SetFocus(form().btnIniciaComunicacao->Handle());
  Clica(form().btnIniciaComunicacao);
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].texto, L"Informe o número do terminal !");
  EXPECT_EQ(caixas_[0].titulo, L"Atenção");
  EXPECT_EQ(caixas_[0].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(GetFocus(), form().txtIdTerminal->Handle());
  EXPECT_TRUE(sim::Chamadas().empty());
}

// The stop touches nothing but the enabled state: the routine and the interval of 100 ms stay. The
// library's close is called although nothing was opened, and the program goes on running.
TEST_F(Comunicacao, EncerrarStopsTheTimerAndClosesEvenWithoutAnOpening) {
  form().Timer1->SetEnabled(true);
  Clica(form().btnEncerraComunicacao);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Timer1->Interval(), 100u);
  EXPECT_EQ(form().Timer1->OnTimer(), vcl::TNotifyEvent(&form(), &TfrmPrincipal::Timer1Timer));
  EXPECT_EQ(Funcoes(), (std::vector<int>{KovaSim_FechaComunicacao}));
  EXPECT_FALSE(TerminouAplicacao());
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Comunicacao, EncerrarClosesAnOpenCommunication) {
  Clica(form().btnIniciaComunicacao);
  Clica(form().btnEncerraComunicacao);
  EXPECT_FALSE(sim::ComunicacaoAberta());
}

// "Sair", the close box (WM_CLOSE), Alt+F4 and the system menu's close
// (SC_CLOSE) all run the close event and end the program.
TEST_F(Comunicacao, EveryCloseRequestStopsTheTimerClosesCommunicationAndEnds) {
  // Three routes to the same close event: the button, the window message and the system command.
  const std::function<void(TfrmPrincipal&)> pedidos[] = {
      [](TfrmPrincipal& f) { Clica(f.btnSair); },
      [](TfrmPrincipal& f) { SendMessageW(f.Handle(), WM_CLOSE, 0, 0); },
      [](TfrmPrincipal& f) { SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& pedido : pedidos) {
    // A fresh simulator for each request keeps the count of closings at 1 per pass; the calls
    // would otherwise add up over the loop.
    sim::Reinicia();
    Clica(form().btnIniciaComunicacao);
    form().Timer1->SetEnabled(true);
    pedido(form());
    EXPECT_FALSE(form().Timer1->Enabled());
    EXPECT_FALSE(sim::ComunicacaoAberta());
    EXPECT_EQ(sim::NumeroChamadas(KovaSim_FechaComunicacao), 1);
    EXPECT_TRUE(TerminouAplicacao());
  }
  EXPECT_TRUE(caixas_.empty());
}

// Neither handler looks at whether communication is open, so the button and the closing window
// make one call each.
TEST_F(Comunicacao, ClosingAfterEncerrarClosesASecondTime) {
  Clica(form().btnEncerraComunicacao);
  Clica(form().btnSair);
  EXPECT_EQ(sim::NumeroChamadas(KovaSim_FechaComunicacao), 2);
}
