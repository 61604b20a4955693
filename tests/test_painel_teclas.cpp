// The panel's keys and buttons, driven through Win32 as an operator would:
// each key, the computer's keyboard, the CCD field and the reader reach the
// queue of the terminal chosen in the selector, under a modal box of the
// program too.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Bytes.h"
#include "ControlesPainel.h"
#include "LUMQSB32.h"
#include "PainelDoTeste.h"
#include "Protocolo.h"
#include "SimControl.h"

namespace {

namespace painel = kova::painel;
using teste::Painel;
using teste::Recebe;

using device::kCr;
using device::kEsc;
using device::kEtx;
using device::kStx;

TEST_F(Painel, EachKeypadKeyQueuesItsByteForTheTerminal) {
  struct Caso {
    const wchar_t* rotulo;
    int byte;
  };
  const Caso teclas[] = {{L"0", '0'}, {L"1", '1'}, {L"2", '2'}, {L"3", '3'}, {L"4", '4'},    {L"5", '5'},
                         {L"6", '6'}, {L"7", '7'}, {L"8", '8'}, {L"9", '9'}, {L"A", 'A'},    {L"B", 'B'},
                         {L"C", 'C'}, {L"D", 'D'}, {L"ESC", kEsc},          {L"ENTER", kCr}};
  for (const auto& tecla : teclas) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(tecla.rotulo)));
    const int id = painel::kTecla + tecla.byte;
    ASSERT_NE(Item(id), nullptr);
    EXPECT_EQ(Texto(id), tecla.rotulo);
    Clica(id);
    EXPECT_EQ(Texto(painel::kFila), L"Fila de recepção: 1");
    EXPECT_EQ(Recebe(0), std::string(1, static_cast<char>(tecla.byte)));
  }
}

TEST_F(Painel, KeysTypedWithThePanelFocusedGoToTheKeypad) {
  for (HWND destino : {painel_, Item(painel::kDisplay)}) {
    for (wchar_t caractere : std::wstring(L"19aD\r\x1bx?#\t ")) SendMessageW(destino, WM_CHAR, caractere, 0);
    EXPECT_EQ(Recebe(0), "19AD\r\x1b");
  }
}

// Keys pressed while the display has the focus, through the message loop's
// TranslateMessage as the program runs it (posted, so that the test does not
// depend on which window of the shared desktop is in the foreground).
TEST_F(Painel, PressedKeysReachTheKeypadThroughTheMessageLoop) {
  HWND display = Item(painel::kDisplay);
  for (UINT tecla : {UINT{'7'}, UINT{'B'}, UINT{VK_RETURN}, UINT{VK_ESCAPE}, UINT{VK_F5}}) {
    const LPARAM varredura = static_cast<LPARAM>(MapVirtualKeyW(tecla, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(display, WM_KEYDOWN, tecla, varredura | 1);
    PostMessageW(display, WM_KEYUP, tecla, varredura | 1 | (1 << 30) | (1u << 31));
  }
  ProcessaMensagens();
  EXPECT_EQ(Recebe(0), "7B\r\x1b");
}

// The program's loop runs the dialog navigation for its own window only; the
// panel brings its own, so Tab moves between its controls in any loop.
TEST_F(Painel, TabMovesFromOnePanelControlToTheNext) {
  SetActiveWindow(painel_);
  HWND display = Item(painel::kDisplay);
  SetFocus(display);
  const LPARAM varredura = static_cast<LPARAM>(MapVirtualKeyW(VK_TAB, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(display, WM_KEYDOWN, VK_TAB, varredura | 1);
  PostMessageW(display, WM_KEYUP, VK_TAB, varredura | 1 | (1 << 30) | (1u << 31));
  ProcessaMensagens();
  EXPECT_EQ(GetFocus(), GetNextDlgTabItem(painel_, display, FALSE));
  EXPECT_NE(GetFocus(), display);
  EXPECT_EQ(Recebe(0), "") << "Tab is no key of the terminal";
}

TEST_F(Painel, AfterAButtonTheComputerKeyboardTypesIntoTheKeypadAgain) {
  SetActiveWindow(painel_);
  for (int botao : {int{painel::kLer}, int{painel::kEnviarCcd}, int{painel::kLimpar}, painel::kTecla + '4'}) {
    SetFocus(Item(painel::kCcd));
    Clica(botao);
    EXPECT_EQ(GetFocus(), Item(painel::kDisplay)) << botao;
  }
}

TEST_F(Painel, ActionsGoToTheTerminalChosenInTheSelector) {
  Escolhe(painel::kTerminal, 2);
  EXPECT_EQ(Texto(painel::kTerminal), L"2");
  Clica(painel::kTecla + '5');
  Escreve(painel::kCcd, L"99");
  Clica(painel::kEnviarCcd);
  EXPECT_EQ(sim::Pendentes(0), 0);
  EXPECT_EQ(Recebe(2), "599");
}

TEST_F(Painel, SelectorFollowsTheTerminalTheProgramAddresses) {
  Lumarq_KOVA_LimpaDisplay(3);
  Atualiza();
  EXPECT_EQ(Texto(painel::kTerminal), L"3");

  Lumarq_KOVA_LerBuffer(7);  // a terminal beyond 0 to 3 joins the selector
  Atualiza();
  EXPECT_EQ(Texto(painel::kTerminal), L"7");

  Escolhe(painel::kTerminal, 1);  // chosen by hand: stays while the program keeps to terminal 7
  Lumarq_KOVA_LerBuffer(7);
  Atualiza();
  EXPECT_EQ(Texto(painel::kTerminal), L"1");

  Lumarq_KOVA_VersaoFirmware(0);
  Atualiza();
  EXPECT_EQ(Texto(painel::kTerminal), L"0");
}

TEST_F(Painel, EnviarCcdQueuesTheFieldsTextAtOnceInWindows1252) {
  Escreve(painel::kCcd, L"12345 ação");
  Clica(painel::kEnviarCcd);
  EXPECT_EQ(Texto(painel::kFila), L"Fila de recepção: 10");
  EXPECT_EQ(Recebe(0), "12345 a\xE7\xE3o");
}

// The check digit of an EAN-13 from its first twelve digits.
int DigitoEan13(const std::wstring& doze) {
  int soma = 0;
  for (std::size_t i = 0; i < doze.size(); ++i) soma += (doze[i] - L'0') * (i % 2 == 0 ? 1 : 3);
  return (10 - soma % 10) % 10;
}

TEST_F(Painel, ReaderOffersAValidEan13AndACmc7) {
  ASSERT_EQ(DigitoEan13(L"400638133393"), 1);  // a published EAN-13: 4006381333931

  const std::wstring ean = Texto(painel::kCodigo);
  ASSERT_EQ(ean.size(), 13u);
  EXPECT_EQ(ean.find_first_not_of(L"0123456789"), std::wstring::npos);
  EXPECT_EQ(ean.back() - L'0', DigitoEan13(ean.substr(0, 12)));

  Escolhe(painel::kCodigo, 1);
  ProcessaMensagens();
  const std::wstring cmc7 = Texto(painel::kCodigo);
  EXPECT_EQ(cmc7.front(), L'<');
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_LeituraCodigoBarras(0);
  Clica(painel::kLer);
  EXPECT_EQ(Recebe(0), kStx + std::string(cmc7.begin(), cmc7.end()) + kEtx);
}

TEST_F(Painel, ArmedReaderAnswersWithACodeEscOrTimeoutAndDisarms) {
  struct Caso {
    int botao;
    std::string bytes;
  };
  const Caso casos[] = {
      {painel::kLer, kStx + std::string("7891234567895") + kEtx},
      {painel::kEscLeitor, Bytes({kEsc, kCr})},
      {painel::kTimeoutLeitor, Bytes({1, kCr})},
  };
  Lumarq_KOVA_IniciaComunicacao();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.botao);
    Lumarq_KOVA_LeituraCodigoBarras(0);
    Atualiza();
    EXPECT_EQ(Texto(painel::kEstadoLeitor), L"Leitor armado");
    Clica(caso.botao);
    EXPECT_EQ(Texto(painel::kEstadoLeitor), L"Leitor não armado");
    EXPECT_EQ(Recebe(0), caso.bytes);
  }
}

TEST_F(Painel, DisarmedReaderQueuesNothingAndSaysWhy) {
  for (int botao : {painel::kLer, painel::kEscLeitor, painel::kTimeoutLeitor}) {
    Clica(botao);
    EXPECT_EQ(Texto(painel::kEstadoLeitor), L"Leitor não armado");
    EXPECT_EQ(sim::Pendentes(0), 0);
  }
}

// A box that the program opens task-modal (the plain message dialog, owned
// by no window) disables every top-level window of the thread: the panel
// stays enabled and answers under it.
struct SobACaixa {
  HWND painel = nullptr;
  HWND programa = nullptr;
  bool caixaAberta = false;
  bool painelHabilitado = false;
  bool programaHabilitado = true;
};
SobACaixa sobACaixa;

LRESULT CALLBACK AoAtivarCaixa(int codigo, WPARAM wParam, LPARAM lParam) {
  if (codigo == HCBT_ACTIVATE && !sobACaixa.caixaAberta) {
    const auto caixa = reinterpret_cast<HWND>(wParam);
    wchar_t classe[16] = {};
    GetClassNameW(caixa, classe, 16);
    if (std::wstring(classe) == L"#32770") {
      sobACaixa.caixaAberta = true;
      sobACaixa.painelHabilitado = IsWindowEnabled(sobACaixa.painel) != FALSE;
      sobACaixa.programaHabilitado = IsWindowEnabled(sobACaixa.programa) != FALSE;
      // Taken by the box's own message loop, in this order.
      PostMessageW(sobACaixa.painel, WM_CHAR, L'7', 0);
      PostMessageW(GetDlgItem(sobACaixa.painel, painel::kTecla + '8'), BM_CLICK, 0, 0);
      PostMessageW(caixa, WM_COMMAND, IDOK, 0);
    }
  }
  return CallNextHookEx(nullptr, codigo, wParam, lParam);
}

TEST_F(Painel, WorksUnderAModalBoxOfTheProgram) {
  sobACaixa = {painel_, programa_.Handle()};
  HHOOK gancho = SetWindowsHookExW(WH_CBT, &AoAtivarCaixa, nullptr, GetCurrentThreadId());
  ASSERT_NE(gancho, nullptr);
  MessageBoxW(nullptr, L"Erro comunicação !!", L"Programa", MB_OK | MB_TASKMODAL);
  UnhookWindowsHookEx(gancho);

  ASSERT_TRUE(sobACaixa.caixaAberta);
  EXPECT_FALSE(sobACaixa.programaHabilitado);  // the box did disable the thread's windows
  EXPECT_TRUE(sobACaixa.painelHabilitado);
  EXPECT_EQ(Recebe(0), "78");
  EXPECT_TRUE(IsWindowEnabled(painel_));
}

}  // namespace
