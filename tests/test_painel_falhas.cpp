// The panel's fault controls: each changes what the terminal shown answers
// at the next call, as the KovaSim_ functions do, and faults set through
// those functions show in the panel.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ControlesPainel.h"
#include "LUMQSB32.h"
#include "PainelDoTeste.h"
#include "SimControl.h"

namespace {

namespace painel = kova::painel;
using teste::Painel;

// Each fault control changes what the terminal shown answers at the next
// call, through the model as the KovaSim_ functions change it, and shows the
// state it set.
TEST_F(Painel, EachFaultChangesWhatTheNextCallReturns) {
  Lumarq_KOVA_IniciaComunicacao();
  sim::EnfileiraBytes(1, "X");
  Escolhe(painel::kTerminal, 1);
  Atualiza();
  EXPECT_EQ(SendMessageW(Item(painel::kPresente), BM_GETCHECK, 0, 0), BST_CHECKED);

  // Absent: nothing answers, the byte stays queued.
  Clica(painel::kPresente);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 0);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(1, "x"), 0);
  EXPECT_EQ(SendMessageW(Item(painel::kPresente), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Clica(painel::kPresente);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 'X');

  // Noise: the field's value at every read, without consuming the queue.
  sim::EnfileiraBytes(1, "Y");
  Escreve(painel::kValorRuido, L"85");
  Clica(painel::kRuido);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 85);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 85);
  EXPECT_EQ(SendMessageW(Item(painel::kRuido), BM_GETCHECK, 0, 0), BST_CHECKED);
  Clica(painel::kRuido);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 'Y');

  // A pause of n reads ahead of what comes next.
  Escreve(painel::kLeiturasPausa, L"2");
  Clica(painel::kPausa);
  sim::EnfileiraBytes(1, "Z");
  Atualiza();
  EXPECT_EQ(Texto(painel::kFila), L"Fila de recepção: 3");
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 0);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 0);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 'Z');

  // The nth serial byte from now refused, the schedule shown until then.
  Escreve(painel::kEnesimaRecusa, L"2");
  Clica(painel::kRecusar);
  EXPECT_EQ(Texto(painel::kEstadoFalhas), L"Recusa: a 2ª chamada de EnviaSerial a partir de agora · Custo por chamada: 0 µs");
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 'a', 'S'), 1);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 'b', 'S'), 0);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 'c', 'S'), 1);
  Atualiza();
  EXPECT_EQ(Texto(painel::kEstadoFalhas), L"Recusa: nenhuma · Custo por chamada: 0 µs");
  EXPECT_EQ(sim::Serial(1, 'S'), "ac");

  // The cost of every call from now on, in microseconds.
  Escreve(painel::kCusto, L"1500");
  Clica(painel::kAplicarCusto);
  EXPECT_EQ(sim::CustoChamada(), 1500);
  EXPECT_EQ(Texto(painel::kEstadoFalhas), L"Recusa: nenhuma · Custo por chamada: 1500 µs");
  Escreve(painel::kCusto, L"0");
  Clica(painel::kAplicarCusto);
  EXPECT_EQ(sim::CustoChamada(), 0);
}

// Faults set through the KovaSim_ functions show in the panel too.
TEST_F(Painel, FaultsSetByTheControlFunctionsShowInThePanel) {
  sim::DefinePresente(0, false);
  sim::DefineRuido(0, 0x1E7);
  sim::RecusaSerial(3);
  sim::DefineCustoChamada(250);
  Atualiza();
  EXPECT_EQ(SendMessageW(Item(painel::kPresente), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(Item(painel::kRuido), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(Texto(painel::kValorRuido), L"231");
  EXPECT_EQ(Texto(painel::kEstadoFalhas), L"Recusa: a 3ª chamada de EnviaSerial a partir de agora · Custo por chamada: 250 µs");
  EXPECT_EQ(Texto(painel::kCusto), L"250");
  sim::DefineCustoChamada(0);
}

}  // namespace
