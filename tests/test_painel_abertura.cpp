// When the panel comes up by itself and when it goes: as the environment
// asks, at the first call of the program's window thread beside its window,
// or on a thread of its own for a program without windows; back after it was
// destroyed, and not after the operator closed it.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ControlesPainel.h"
#include "LUMQSB32.h"
#include "Painel.h"
#include "PainelDoTeste.h"
#include "SimControl.h"
#include "TextoJanela.h"

namespace {

namespace painel = kova::painel;
using sim::FechaPainel;
using sim::MostraPainel;
using teste::JanelaDoPrograma;
using teste::PainelPedidoNoAmbiente;
using teste::Retangulo;

TEST_F(PainelPedidoNoAmbiente, OpensByItselfUnlessKovasimPainelIs0) {
  struct Caso {
    const wchar_t* valor;
    bool abre;
  };
  const Caso casos[] = {{nullptr, true}, {L"", true}, {L"1", true}, {L"11", true}, {L"0", false}};
  JanelaDoPrograma programa(40, 40, 400, 300);
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(caso.valor != nullptr ? caso.valor : L"(ausente)")));
    SetEnvironmentVariableW(painel::kVariavelAmbiente, caso.valor);
    Lumarq_KOVA_LerBuffer(0);
    EXPECT_EQ(PainelExistente() != nullptr, caso.abre);
    FechaPainel();
  }
}

TEST_F(PainelPedidoNoAmbiente, OpensAtTheFirstCallOfTheWindowsThreadBesideItWithoutTakingTheFocus) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  JanelaDoPrograma programa(40, 40, 400, 300);
  Lumarq_KOVA_LerBuffer(0);
  const HWND janela = PainelExistente();
  ASSERT_NE(janela, nullptr);
  EXPECT_TRUE(IsWindowVisible(janela));
  EXPECT_EQ(GetWindow(janela, GW_OWNER), programa.Handle());
  EXPECT_NE(GetForegroundWindow(), janela);
  EXPECT_NE(GetActiveWindow(), janela);
  const RECT ret = Retangulo(janela), dono = programa.Retangulo();
  EXPECT_GE(ret.left, dono.right);
  EXPECT_LE(ret.left, dono.right + 16);
  EXPECT_EQ(ret.top, dono.top);

  Lumarq_KOVA_LerBuffer(0);  // still the one panel
  std::thread([] { Lumarq_KOVA_LerBuffer(0); }).join();
  EXPECT_EQ(Paineis().size(), 1u);
  EXPECT_EQ(MostraPainel(), janela);
}

// A program that calls the library from a worker thread: the panel comes up
// on a thread of its own, beside the program's window, and answers while
// both the program's threads are busy elsewhere.
TEST_F(PainelPedidoNoAmbiente, CallFromAThreadWithoutAWindowOpensThePanelOnAThreadOfItsOwn) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  JanelaDoPrograma programa(40, 40, 400, 300);
  DWORD threadDoTrabalho = 0;
  std::thread([&threadDoTrabalho] {
    threadDoTrabalho = GetCurrentThreadId();
    Lumarq_KOVA_IniciaComunicacao();
  }).join();
  EXPECT_TRUE(Paineis().empty()) << "not on the program's thread";

  const HWND janela = sim::PainelDoProcesso();
  ASSERT_NE(janela, nullptr) << "up when the first call returns";
  const DWORD threadDoPainel = GetWindowThreadProcessId(janela, nullptr);
  EXPECT_NE(threadDoPainel, GetCurrentThreadId());
  EXPECT_NE(threadDoPainel, threadDoTrabalho);
  EXPECT_TRUE(IsWindowVisible(janela));
  EXPECT_EQ(GetWindow(janela, GW_OWNER), nullptr);
  const RECT ret = Retangulo(janela), dono = programa.Retangulo();
  EXPECT_GE(ret.left, dono.right) << "beside the program's window";

  // It answers from its own loop: a key reaches the terminal's queue, and a
  // call of the program shows in its view.
  SendMessageW(janela, WM_COMMAND, MAKEWPARAM(painel::kTecla + '5', BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(janela, painel::kTecla + '5')));
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), '5');
  SendMessageW(janela, WM_TIMER, painel::kAtualiza, 0);
  EXPECT_EQ(win::TextoDaJanela(GetDlgItem(janela, painel::kComunicacao)), L"Comunicação: aberta");

  Lumarq_KOVA_LerBuffer(0);  // from the program's thread now: still the one panel
  EXPECT_TRUE(Paineis().empty());
  EXPECT_EQ(sim::PainelDoProcesso(), janela);
}

// A panel destroyed on its own thread ends that thread; it comes back on a
// new thread of its own, at the next call of the library from any thread
// without a window, or when asked for, even while the old thread ends.
TEST_F(PainelPedidoNoAmbiente, APanelDestroyedOnItsOwnThreadEndsItAndComesBackOnANewOne) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  std::thread([] { Lumarq_KOVA_IniciaComunicacao(); }).join();
  ASSERT_NE(sim::PainelDoProcesso(), nullptr);

  const std::function<void()> trazem[] = {
      [] { std::thread([] { Lumarq_KOVA_LerBuffer(0); }).join(); },
      [] { Lumarq_KOVA_LerBuffer(0); },
      [] { MostraPainel(); },
  };
  for (std::size_t i = 0; i < std::size(trazem); ++i) {
    SCOPED_TRACE("way " + std::to_string(i));
    const HWND anterior = sim::PainelDoProcesso();
    const HANDLE threadAnterior = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(anterior, nullptr));
    ASSERT_NE(threadAnterior, nullptr);
    FechaPainel();
    ASSERT_EQ(sim::PainelDoProcesso(), nullptr);
    trazem[i]();
    const HWND janela = sim::PainelDoProcesso();
    ASSERT_NE(janela, nullptr) << "up when the call returns";
    EXPECT_NE(GetWindowThreadProcessId(janela, nullptr), GetCurrentThreadId());
    EXPECT_TRUE(IsWindowVisible(janela));
    EXPECT_TRUE(Paineis().empty()) << "not on the calling thread";
    EXPECT_EQ(WaitForSingleObject(threadAnterior, 10000), WAIT_OBJECT_0) << "the old panel's thread has ended";
    CloseHandle(threadAnterior);
  }
}

// The operator's close (the close box): a panel on the program's thread
// only hides; one on its own thread goes, its thread with it. Neither comes
// back at the next call, both with KovaSim_MostraPainel.
TEST_F(PainelPedidoNoAmbiente, TheOperatorsCloseHidesAPanelOfTheProgramsThreadAndEndsAPanelOfItsOwnThread) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  for (const bool comJanela : {true, false}) {
    SCOPED_TRACE(comJanela ? "on the program's thread" : "on its own thread");
    std::unique_ptr<JanelaDoPrograma> programa;
    if (comJanela) programa = std::make_unique<JanelaDoPrograma>(40, 40, 400, 300);
    Lumarq_KOVA_LerBuffer(0);
    const HWND janela = sim::PainelDoProcesso();
    ASSERT_NE(janela, nullptr);
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(janela, nullptr));
    ASSERT_NE(thread, nullptr);
    SendMessageW(janela, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (comJanela) {
      EXPECT_TRUE(IsWindow(janela));
      EXPECT_FALSE(IsWindowVisible(janela));
    } else {
      EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "its thread has ended";
      EXPECT_FALSE(IsWindow(janela));
    }
    CloseHandle(thread);
    Lumarq_KOVA_LerBuffer(0);
    std::thread([] { Lumarq_KOVA_LerBuffer(0); }).join();
    const HWND depois = sim::PainelDoProcesso();
    EXPECT_TRUE(depois == nullptr || !IsWindowVisible(depois)) << "not back at the next call";

    const HWND mostrado = MostraPainel();
    ASSERT_NE(mostrado, nullptr);
    EXPECT_TRUE(IsWindowVisible(mostrado));
    EXPECT_EQ(mostrado == janela, comJanela);
    EXPECT_EQ(GetWindowThreadProcessId(mostrado, nullptr) == GetCurrentThreadId(), comJanela);
    // Closed from the program, a panel of its own thread leaves no thread
    // behind for the process's end.
    const HANDLE threadMostrado = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(mostrado, nullptr));
    ASSERT_NE(threadMostrado, nullptr);
    FechaPainel();
    EXPECT_FALSE(IsWindow(mostrado));
    if (!comJanela) {
      EXPECT_EQ(WaitForSingleObject(threadMostrado, 0), WAIT_OBJECT_0) << "its thread has ended";
    }
    CloseHandle(threadMostrado);
  }
}

}  // namespace
