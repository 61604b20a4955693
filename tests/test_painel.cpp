// The virtual terminal's panel: its window driven through Win32 as an
// operator would, each action reaching the terminal's queue and each library
// call of the program showing in its views.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "Bytes.h"
#include "DesignPainel.h"
#include "Dialogos.h"
#include "FormatoPainel.h"
#include "Gravacao.h"
#include "FonteDaMensagem.h"
#include "Gravacoes.h"
#include "LUMQSB32.h"
#include "LinhaDoDisplay.h"
#include "Mensagens.h"
#include "Painel.h"
#include "Protocolo.h"
#include "SimControl.h"
#include "Tela.h"
#include "Texto1252.h"
#include "TextoJanela.h"
#include "Utf8.h"

namespace {

namespace painel = kova::painel;
using teste::EscolheNoDialogo;
using teste::EsperaDialogo;

using device::kCr;
using device::kEsc;
using device::kEtx;
using device::kStx;

// ---------------------------------------------------------------------------
// The panel's window.

using sim::FechaPainel;
using sim::MostraPainel;
std::wstring Texto(HWND janela) { return win::TextoDaJanela(janela); }

// Everything queued for the terminal, as the program would read it.
std::string Recebe(int terminal) {
  Lumarq_KOVA_IniciaComunicacao();
  std::string bytes;
  for (int n = sim::Pendentes(terminal); n > 0; --n) bytes += static_cast<char>(Lumarq_KOVA_LerBuffer(terminal));
  return bytes;
}

// Stands in for the program's main window: a visible top-level window of
// this thread.
class JanelaDoPrograma {
 public:
  JanelaDoPrograma(int left, int top, int largura, int altura)
      : janela_(CreateWindowExW(0, L"Static", L"Programa", WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, top, largura,
                                altura, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    SetForegroundWindow(janela_);
    ProcessaMensagens();
  }
  ~JanelaDoPrograma() {
    DestroyWindow(janela_);
    ProcessaMensagens();
  }
  JanelaDoPrograma(const JanelaDoPrograma&) = delete;
  JanelaDoPrograma& operator=(const JanelaDoPrograma&) = delete;
  HWND Handle() const { return janela_; }
  RECT Retangulo() const {
    RECT retangulo{};
    GetWindowRect(janela_, &retangulo);
    return retangulo;
  }

 private:
  HWND janela_;
};

RECT Retangulo(HWND janela) {
  RECT retangulo{};
  GetWindowRect(janela, &retangulo);
  return retangulo;
}

RECT AreaDeTrabalho() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

class Painel : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reinicia();
    painel_ = MostraPainel();
    ASSERT_NE(painel_, nullptr);
    Clica(painel::kLimpar);
  }

  void TearDown() override {
    FechaPainel();
    ProcessaMensagens();
    sim::Reinicia();
  }

  HWND Item(int id) const { return GetDlgItem(painel_, id); }
  std::wstring Texto(int id) const { return ::Texto(Item(id)); }
  void Clica(int id) const { SendMessageW(Item(id), BM_CLICK, 0, 0); }
  void Escreve(int id, const std::wstring& texto) const { SetWindowTextW(Item(id), texto.c_str()); }
  // What the panel's timer does: look at the model now.
  void Atualiza() const { SendMessageW(painel_, WM_TIMER, painel::kAtualiza, 0); }
  // Chooses an entry of a combo box as the operator's mouse does.
  void Escolhe(int id, int indice) const {
    SendMessageW(Item(id), CB_SETCURSEL, indice, 0);
    SendMessageW(painel_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
  }
  std::vector<std::wstring> Chamadas() const {
    std::vector<std::wstring> linhas;
    HWND lista = Item(painel::kChamadas);
    const auto total = SendMessageW(lista, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < total; ++i) {
      std::wstring linha(SendMessageW(lista, LB_GETTEXTLEN, i, 0) + 1, L'\0');
      linha.resize(SendMessageW(lista, LB_GETTEXT, i, reinterpret_cast<LPARAM>(linha.data())));
      linhas.push_back(linha);
    }
    return linhas;
  }

  JanelaDoPrograma programa_{40, 40, 400, 300};
  HWND painel_ = nullptr;
};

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

TEST_F(Painel, DisplayAndCursorFollowTheProgram) {
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_EscreveDisplay(0, "Caixa livre");
  Lumarq_KOVA_PosicionaCursor(0, 2, 3);
  Lumarq_KOVA_EscreveDisplay(0, "R$ 1,99 \xE7");
  Atualiza();
  EXPECT_EQ(Texto(painel::kDisplay), Linha(L"Caixa livre") + L"\r\n" + Linha(L"   R$ 1,99 ç"));
  EXPECT_EQ(Texto(painel::kCursor), L"Cursor: linha 2, coluna 12, normal");

  Lumarq_KOVA_ComandoGenerico(0, 15);
  Lumarq_KOVA_PosicionaCursor(0, 1, 39);
  Atualiza();
  EXPECT_EQ(Texto(painel::kCursor), L"Cursor: linha 1, coluna 39, piscante");

  Lumarq_KOVA_LimpaDisplay(0);
  Atualiza();
  EXPECT_EQ(Texto(painel::kDisplay), Linha(L"") + L"\r\n" + Linha(L""));
  EXPECT_EQ(Texto(painel::kCursor), L"Cursor: linha 1, coluna 0, piscante");
}

// The display's pixels as it paints them.
std::vector<std::uint32_t> Pixels(HWND janela) {
  RECT cliente{};
  GetClientRect(janela, &cliente);
  HDC tela = GetDC(janela);
  HDC memoria = CreateCompatibleDC(tela);
  HBITMAP imagem = CreateCompatibleBitmap(tela, cliente.right, cliente.bottom);
  HGDIOBJ anterior = SelectObject(memoria, imagem);
  SendMessageW(janela, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memoria), PRF_CLIENT);
  SelectObject(memoria, anterior);
  BITMAPINFO formato{};
  formato.bmiHeader.biSize = sizeof formato.bmiHeader;
  formato.bmiHeader.biWidth = cliente.right;
  formato.bmiHeader.biHeight = -cliente.bottom;
  formato.bmiHeader.biPlanes = 1;
  formato.bmiHeader.biBitCount = 32;
  formato.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(cliente.right) * cliente.bottom);
  GetDIBits(memoria, imagem, 0, cliente.bottom, pixels.data(), &formato, DIB_RGB_COLORS);
  DeleteObject(imagem);
  DeleteDC(memoria);
  ReleaseDC(janela, tela);
  return pixels;
}

TEST_F(Painel, CursorBlinksOnlyInStyle15) {
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_EscreveDisplay(0, "Ola");
  for (int estilo : {14, 15}) {
    Lumarq_KOVA_ComandoGenerico(0, estilo);
    Atualiza();
    HWND display = Item(painel::kDisplay);
    const auto antes = Pixels(display);
    SendMessageW(painel_, WM_TIMER, painel::kPisca, 0);
    const auto depois = Pixels(display);
    SendMessageW(painel_, WM_TIMER, painel::kPisca, 0);
    EXPECT_EQ(antes != depois, estilo == 15) << "estilo " << estilo;
    EXPECT_EQ(Pixels(display), antes) << "estilo " << estilo;
  }
}

TEST_F(Painel, DisplayShowsTheChosenTerminal) {
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_EscreveDisplay(1, "um");
  Lumarq_KOVA_EscreveDisplay(2, "dois");
  Atualiza();
  EXPECT_EQ(Texto(painel::kDisplay), Linha(L"dois") + L"\r\n" + Linha(L""));
  Escolhe(painel::kTerminal, 1);
  EXPECT_EQ(Texto(painel::kDisplay), Linha(L"um") + L"\r\n" + Linha(L""));
}

TEST_F(Painel, ShowsTheCommunicationStateAndProtocol) {
  EXPECT_EQ(Texto(painel::kComunicacao), L"Comunicação: fechada");
  EXPECT_EQ(Texto(painel::kProtocolo), L"Protocolo: VT-100 (STX/ETX)");
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_SelecionaProtocolo(1);
  Atualiza();
  EXPECT_EQ(Texto(painel::kComunicacao), L"Comunicação: aberta");
  EXPECT_EQ(Texto(painel::kProtocolo), L"Protocolo: VT-100 (ESC)");
  Lumarq_KOVA_FechaComunicacao();
  Atualiza();
  EXPECT_EQ(Texto(painel::kComunicacao), L"Comunicação: fechada");
}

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

TEST_F(Painel, SerialPortsShowWhatWentOutOfEach) {
  Lumarq_KOVA_IniciaComunicacao();
  for (char byte : std::string("Ok\n\r")) Lumarq_KOVA_EnviaSerial(0, static_cast<unsigned char>(byte), 'S');
  for (char byte : std::string("\x05z\xE7")) Lumarq_KOVA_EnviaSerial(0, static_cast<unsigned char>(byte), 'R');
  Atualiza();
  EXPECT_EQ(Texto(painel::kSerial1), L"Ok\r\n");
  EXPECT_EQ(Texto(painel::kSerial2), L"[05]zç");
}

TEST_F(Painel, TraceShowsEveryCallNewestInViewAndLimparEmptiesOnlyTheView) {
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_EnviaSerial(0, 'A', 'S');
  sim::EnfileiraBytes(0, "\x02");
  Lumarq_KOVA_LerBuffer(0);
  Atualiza();
  auto linhas = Chamadas();
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_NE(linhas[0].find(L" ms  IniciaComunicacao() = 1"), std::wstring::npos) << linhas[0];
  EXPECT_NE(linhas[1].find(L" ms  EnviaSerial(0, 0x41, 'S') = 1"), std::wstring::npos) << linhas[1];
  EXPECT_NE(linhas[2].find(L" ms  LerBuffer(0) = 0x02"), std::wstring::npos) << linhas[2];

  for (int i = 0; i < 300; ++i) Lumarq_KOVA_PosicionaCursor(1 + i % 3, 1, i % 40);  // no read: no idle run
  Lumarq_KOVA_VersaoFirmware(0);
  Atualiza();
  HWND lista = Item(painel::kChamadas);
  const auto total = SendMessageW(lista, LB_GETCOUNT, 0, 0);
  EXPECT_EQ(total, 304);
  RECT ultima{}, cliente{};
  SendMessageW(lista, LB_GETITEMRECT, total - 1, reinterpret_cast<LPARAM>(&ultima));
  GetClientRect(lista, &cliente);
  EXPECT_GE(ultima.top, cliente.top);
  EXPECT_LE(ultima.bottom, cliente.bottom);

  Clica(painel::kLimpar);
  EXPECT_TRUE(Chamadas().empty());
  EXPECT_EQ(sim::Chamadas().size(), 304u);  // the trace itself stays
  Lumarq_KOVA_LimpaDisplay(0);
  Atualiza();
  ASSERT_EQ(Chamadas().size(), 1u);
  EXPECT_NE(Chamadas()[0].find(L"LimpaDisplay(0) = 1"), std::wstring::npos);
}

// A program that polls the keypad and echoes each read on the display: the
// run is one line per call of its cycle, counting up in place at each look,
// newest in view; the first read that finds a byte ends it, and its lines
// stay with their counts.
TEST_F(Painel, AnIdleRunIsOneLineThatCountsUpInPlace) {
  Lumarq_KOVA_IniciaComunicacao();
  auto sonda = [](int vezes) {
    for (int i = 0; i < vezes; ++i) {
      Lumarq_KOVA_LerBuffer(0);
      Lumarq_KOVA_EscreveDisplay(0, "");
    }
  };
  auto terminaCom = [](const std::wstring& linha, const std::wstring& fim) {
    return linha.size() >= fim.size() && linha.compare(linha.size() - fim.size(), fim.size(), fim) == 0;
  };
  struct Passo {
    int sondas;
    const wchar_t* leitura;
    const wchar_t* eco;
  };
  const Passo passos[] = {
      {1, L"LerBuffer(0) = 0x00", L"EscreveDisplay(0, \"\") = 0"},
      {136, L"LerBuffer(0) = 0x00  \u00D7" L"137", L"EscreveDisplay(0, \"\") = 0  \u00D7" L"137"},
      {63, L"LerBuffer(0) = 0x00  \u00D7" L"200", L"EscreveDisplay(0, \"\") = 0  \u00D7" L"200"},
  };
  for (const Passo& passo : passos) {
    sonda(passo.sondas);
    Atualiza();
    const auto linhas = Chamadas();
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_TRUE(terminaCom(linhas[0], L" ms  IniciaComunicacao() = 1")) << linhas[0];
    EXPECT_TRUE(terminaCom(linhas[1], passo.leitura)) << linhas[1];
    EXPECT_TRUE(terminaCom(linhas[2], passo.eco)) << linhas[2];
  }
  HWND lista = Item(painel::kChamadas);
  RECT ultima{}, cliente{};
  SendMessageW(lista, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&ultima));
  GetClientRect(lista, &cliente);
  EXPECT_LE(ultima.bottom, cliente.bottom) << "the run in view";

  // A look in the middle of the cycle: the read counts one more than its echo.
  Lumarq_KOVA_LerBuffer(0);
  Atualiza();
  ASSERT_EQ(Chamadas().size(), 3u);
  EXPECT_TRUE(terminaCom(Chamadas()[1], L"\u00D7" L"201")) << Chamadas()[1];
  EXPECT_TRUE(terminaCom(Chamadas()[2], L"\u00D7" L"200")) << Chamadas()[2];

  sim::EnfileiraBytes(0, "5");
  Lumarq_KOVA_EscreveDisplay(0, "");
  Lumarq_KOVA_LerBuffer(0);
  Lumarq_KOVA_EscreveDisplay(0, "5");
  Atualiza();
  const auto linhas = Chamadas();
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_TRUE(terminaCom(linhas[1], L"LerBuffer(0) = 0x00  \u00D7" L"201")) << linhas[1];
  EXPECT_TRUE(terminaCom(linhas[2], L"EscreveDisplay(0, \"\") = 0  \u00D7" L"201")) << linhas[2];
  EXPECT_TRUE(terminaCom(linhas[3], L"LerBuffer(0) = 0x35")) << linhas[3];
  EXPECT_TRUE(terminaCom(linhas[4], L"EscreveDisplay(0, \"5\") = 1")) << linhas[4];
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

TEST_F(Painel, ToolWindowOfTheProgramsWindowWithoutATaskbarEntryOfItsOwn) {
  EXPECT_TRUE(IsWindowVisible(painel_));
  EXPECT_EQ(GetWindow(painel_, GW_OWNER), programa_.Handle());
  EXPECT_TRUE(GetWindowLongPtrW(painel_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(::Texto(painel_), L"Painel do terminal virtual KOVA");
}

// Every child of the full panel lies whole inside its client area and none
// covers another (a group box holds its controls), at 100 % and scaled as
// the panel scales its design for 125 %, 150 % and 200 %.
TEST_F(Painel, EveryControlFitsTheWindowWithoutCoveringAnotherAtEveryScale) {
  if (win::DpiDaTela() != win::kDpiDoDesign) GTEST_SKIP() << "the design's pixels are read at 100 %";
  struct Filho {
    int id;
    RECT lugar;  // in the panel's client area
  };
  std::vector<Filho> filhos;
  for (HWND filho = GetWindow(painel_, GW_CHILD); filho != nullptr; filho = GetWindow(filho, GW_HWNDNEXT)) {
    wchar_t classe[16] = {};
    GetClassNameW(filho, classe, 16);
    const bool grupo = std::wstring(classe) == L"Button" && (GetWindowLongW(filho, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    if (grupo || !IsWindowVisible(filho)) continue;
    RECT lugar = Retangulo(filho);
    MapWindowPoints(nullptr, painel_, reinterpret_cast<POINT*>(&lugar), 2);
    filhos.push_back({GetDlgCtrlID(filho), lugar});
  }
  ASSERT_GT(filhos.size(), 50u);
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(std::to_string(dpi * 100 / 96) + "%");
    auto escala = [dpi](const RECT& r) {
      return RECT{MulDiv(r.left, dpi, 96), MulDiv(r.top, dpi, 96), MulDiv(r.left, dpi, 96) + MulDiv(r.right - r.left, dpi, 96),
                  MulDiv(r.top, dpi, 96) + MulDiv(r.bottom - r.top, dpi, 96)};
    };
    const RECT cliente{0, 0, MulDiv(painel::kLarguraCliente, dpi, 96), MulDiv(painel::kAlturaCliente, dpi, 96)};
    for (std::size_t i = 0; i < filhos.size(); ++i) {
      const RECT a = escala(filhos[i].lugar);
      RECT dentro{};
      IntersectRect(&dentro, &a, &cliente);
      EXPECT_TRUE(EqualRect(&dentro, &a)) << "control " << filhos[i].id << " leaves the window";
      for (std::size_t j = i + 1; j < filhos.size(); ++j) {
        const RECT b = escala(filhos[j].lugar);
        RECT comum{};
        EXPECT_FALSE(IntersectRect(&comum, &a, &b)) << "controls " << filhos[i].id << " and " << filhos[j].id << " overlap";
      }
    }
  }
}

// The font a child of the panel was given.
LOGFONTW FonteDe(HWND janela) {
  LOGFONTW fonte{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(janela, WM_GETFONT, 0, 0)), sizeof fonte, &fonte);
  return fonte;
}

// Its labels, buttons, fields and selectors in the system's message font
// (the one a dialog has), drawn at every size, at the panel's DPI; the
// ports and the trace in a fixed-pitch face.
TEST_F(Painel, ItsTextsAreInTheSystemsMessageFontAtItsDpiAndThePortsInAFixedPitchOne) {
  const int dpi = win::DpiDaJanela(painel_);
  const LOGFONTW mensagem = win::MedidasDaFonteDaMensagem(dpi);
  ASSERT_NE(mensagem.lfFaceName[0], L'\0');
  for (const int id : {int{painel::kCursor}, int{painel::kLer}, int{painel::kPresente}, int{painel::kCcd},
                       int{painel::kTerminal}, painel::kTecla + '5'}) {
    const LOGFONTW fonte = FonteDe(Item(id));
    EXPECT_STREQ(fonte.lfFaceName, mensagem.lfFaceName) << id;
    EXPECT_EQ(fonte.lfHeight, mensagem.lfHeight) << id << ": every caption fits at the message font's own size";
  }
  for (const int id : {int{painel::kSerial1}, int{painel::kChamadas}}) {
    const LOGFONTW fonte = FonteDe(Item(id));
    EXPECT_STREQ(fonte.lfFaceName, L"Courier New") << id;
    EXPECT_EQ(fonte.lfHeight, MulDiv(-12, dpi, win::kDpiDoDesign)) << id;
  }
}

// Moved to a screen of another DPI in a program aware of each screen's
// (the system's WM_DPICHANGED, sent here by hand): the panel takes the
// rectangle the system suggests, its fonts and its controls scaled to the
// new DPI, and back. (The suggestion here stays on the test's small screen,
// which a window with a caption never outgrows.)
TEST_F(Painel, AtANewDpiItTakesTheSuggestedRectangleAndItsFontsAndControlsScale) {
  const int antes = win::DpiDaJanela(painel_);
  const RECT original = Retangulo(painel_);
  const RECT area = AreaDeTrabalho();
  for (const int dpi : {antes * 3 / 2, antes * 2, antes}) {
    SCOPED_TRACE(dpi);
    const RECT sugerido{area.left + 10, area.top + 10,
                        area.left + 10 + std::min<int>(MulDiv(original.right - original.left, dpi, antes), area.right - area.left - 20),
                        area.top + 10 + std::min<int>(MulDiv(original.bottom - original.top, dpi, antes), area.bottom - area.top - 20)};
    SendMessageW(painel_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&sugerido));
    const RECT agora = Retangulo(painel_);
    EXPECT_TRUE(EqualRect(&agora, &sugerido));
    const LOGFONTW mensagem = win::MedidasDaFonteDaMensagem(dpi);
    for (const int id : {int{painel::kCursor}, int{painel::kLer}, painel::kTecla + '5'}) {
      const LOGFONTW fonte = FonteDe(Item(id));
      EXPECT_STREQ(fonte.lfFaceName, mensagem.lfFaceName) << id;
      EXPECT_EQ(fonte.lfHeight, mensagem.lfHeight) << id;
    }
    EXPECT_EQ(FonteDe(Item(painel::kSerial1)).lfHeight, MulDiv(-12, dpi, win::kDpiDoDesign));
    RECT ler = Retangulo(Item(painel::kLer));
    MapWindowPoints(nullptr, painel_, reinterpret_cast<POINT*>(&ler), 2);
    EXPECT_EQ(ler.left, MulDiv(252, dpi, win::kDpiDoDesign));
    EXPECT_EQ(ler.right - ler.left, MulDiv(60, dpi, win::kDpiDoDesign));
    EXPECT_EQ(ler.bottom - ler.top, MulDiv(26, dpi, win::kDpiDoDesign));
  }
}

// ---------------------------------------------------------------------------
// When the panel comes up by itself.

class PainelPedidoNoAmbiente : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reinicia();
    FechaPainel();
  }
  void TearDown() override {
    SetEnvironmentVariableW(painel::kVariavelAmbiente, nullptr);
    FechaPainel();
    ProcessaMensagens();
  }
  // The panels of this thread (tests in other processes share the desktop).
  static std::vector<HWND> Paineis() {
    std::vector<HWND> paineis;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND janela, LPARAM lista) CALLBACK -> BOOL {
          wchar_t classe[32] = {};
          GetClassNameW(janela, classe, 32);
          if (std::wstring(classe) == painel::kClasse) reinterpret_cast<std::vector<HWND>*>(lista)->push_back(janela);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&paineis));
    return paineis;
  }
  static HWND PainelExistente() {
    const auto paineis = Paineis();
    return paineis.empty() ? nullptr : paineis.front();
  }
  static HWND PainelNaThreadPropria() { return teste::PainelNaThreadPropria(); }
};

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
  EXPECT_EQ(Texto(GetDlgItem(janela, painel::kComunicacao)), L"Comunicação: aberta");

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

// The copy of the library named `nome` beside the test executable.
std::wstring Copia(const wchar_t* nome) {
  std::wstring copia(MAX_PATH, L'\0');
  copia.resize(GetModuleFileNameW(nullptr, copia.data(), MAX_PATH));
  return copia.substr(0, copia.find_last_of(L'\\') + 1) + L"descarga\\" + nome;
}

template <class F>
F Funcao(HMODULE modulo, const char* nome) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(modulo, nome)));
}

// A program that loads the library, uses it from a thread without windows
// and frees it: FreeLibrary returns at once, and the panel's thread, which
// holds the library, goes on serving its panel. Once the panel is closed
// (KovaSim_FechaPainel, or by the operator), its thread ends and the
// library goes; it can be loaded again.
TEST_F(PainelPedidoNoAmbiente, FreeLibraryLeavesThePanelOfItsOwnThreadServingUntilItClosesThenTheLibraryGoes) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  const std::wstring copia = Copia(L"KOVACOPIA.DLL");
  const std::function<void(HWND)> fecham[] = {
      [&copia](HWND) {
        // The program's own reference for the call.
        const HMODULE biblioteca = LoadLibraryW(copia.c_str());
        Funcao<void(__stdcall*)()>(biblioteca, "KovaSim_FechaPainel")();
        FreeLibrary(biblioteca);
      },
      [](HWND janela) { SendMessageW(janela, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (std::size_t i = 0; i < std::size(fecham); ++i) {
    SCOPED_TRACE("way " + std::to_string(i));
    ASSERT_EQ(GetModuleHandleW(copia.c_str()), nullptr);
    const HMODULE biblioteca = LoadLibraryW(copia.c_str());
    ASSERT_NE(biblioteca, nullptr);
    EXPECT_EQ(Funcao<decltype(&Lumarq_KOVA_IniciaComunicacao)>(biblioteca, "Lumarq_KOVA_IniciaComunicacao")(), 1);

    const HWND janela = sim::PainelDoProcesso();
    ASSERT_NE(janela, nullptr);
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(janela, nullptr));
    ASSERT_NE(thread, nullptr);
    const ULONGLONG antes = GetTickCount64();
    EXPECT_TRUE(FreeLibrary(biblioteca));
    EXPECT_LT(GetTickCount64() - antes, 100u) << "FreeLibrary waits for no thread";
    EXPECT_NE(GetModuleHandleW(copia.c_str()), nullptr) << "the panel's thread holds the library";
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SendMessageW(janela, WM_TIMER, painel::kAtualiza, 0);
    EXPECT_EQ(Texto(GetDlgItem(janela, painel::kComunicacao)), L"Comunicação: aberta") << "it serves on";

    fecham[i](janela);
    if (i == 0) {
      EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "KovaSim_FechaPainel returns after its end";
    }
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "the panel's thread ends with its panel";
    EXPECT_EQ(GetModuleHandleW(copia.c_str()), nullptr) << "and the library with it";
    EXPECT_FALSE(IsWindow(janela));
    CloseHandle(thread);
  }
}

// A panel on the program's own thread, and the library freed from another
// thread, as a runtime that frees libraries from a worker does: the panel's
// window procedures, its message hook and its timers go on running from the
// program's message loop, so the library stays loaded, and that loop goes
// on safely. Its own copy of the library, which stays in this process.
TEST_F(PainelPedidoNoAmbiente, FreeLibraryFromAnotherThreadLeavesAPanelOfTheProgramsThreadWorking) {
  const std::wstring copia = Copia(L"KOVAPRESA.DLL");
  const HMODULE biblioteca = LoadLibraryW(copia.c_str());
  ASSERT_NE(biblioteca, nullptr);
  const HWND janela = Funcao<HWND(__stdcall*)()>(biblioteca, "KovaSim_MostraPainel")();
  ASSERT_NE(janela, nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(janela, nullptr), GetCurrentThreadId());

  BOOL liberada = FALSE;
  std::thread([&] { liberada = FreeLibrary(biblioteca); }).join();
  EXPECT_TRUE(liberada);
  ASSERT_EQ(GetModuleHandleW(copia.c_str()), biblioteca) << "kept loaded while its panel lives on this thread";

  // The program's loop, a second long: the panel's timers tick, and its
  // hook sees every message taken.
  PostMessageW(GetDlgItem(janela, painel::kTecla + '5'), WM_KEYDOWN, VK_TAB, 0);
  for (const ULONGLONG limite = GetTickCount64() + 1000; GetTickCount64() < limite;) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG mensagem;
    while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&mensagem);
      DispatchMessageW(&mensagem);
    }
  }
  ASSERT_TRUE(IsWindow(janela));
  SendMessageW(janela, WM_COMMAND, MAKEWPARAM(painel::kTecla + '5', BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(janela, painel::kTecla + '5')));
  EXPECT_EQ(Funcao<int(__stdcall*)(int)>(biblioteca, "KovaSim_Pendentes")(0), 1) << "its keys still reach its terminal";
  Funcao<void(__stdcall*)()>(biblioteca, "KovaSim_FechaPainel")();
  EXPECT_FALSE(IsWindow(janela));
}

std::string ConteudoDoArquivo(const std::wstring& caminho) {
  std::string conteudo;
  HANDLE arquivo = CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (arquivo == INVALID_HANDLE_VALUE) return "(ausente)";
  char bloco[4096];
  for (DWORD lidos = 0; ReadFile(arquivo, bloco, sizeof bloco, &lidos, nullptr) && lidos > 0;)
    conteudo.append(bloco, lidos);
  CloseHandle(arquivo);
  return conteudo;
}

// The trace as the control interface reads it, in the model's own terms.
std::deque<kova::Chamada> Rastro() {
  std::deque<kova::Chamada> rastro;
  for (const KovaSimChamada& lida : sim::Chamadas()) {
    kova::Chamada chamada;
    chamada.funcao = static_cast<KovaSimFuncao>(lida.funcao);
    chamada.numeroArgumentos = lida.numeroArgumentos;
    std::copy_n(lida.argumentos, 3, chamada.argumentos.begin());
    chamada.temTexto = lida.temTexto != 0;
    chamada.tamanhoTexto = lida.tamanhoTexto;
    chamada.texto = lida.texto;
    chamada.resultado = lida.resultado;
    chamada.milissegundos = lida.milissegundos;
    chamada.thread = lida.thread;
    rastro.push_back(chamada);
  }
  return rastro;
}

// The program's library calls from one more thread while the panel's
// thread sits in a modal loop (the Save dialog, a box): the longest any of
// them took. The test thread meanwhile waits, at most 10 s, for them all to
// answer, and leaves the modal loop open.
class ChamadasAoLado {
 public:
  ChamadasAoLado()
      : thread_([this] {
          for (int i = 0; i < kChamadas; ++i) {
            const auto antes = std::chrono::steady_clock::now();
            Lumarq_KOVA_EscreveDisplay(1, "m");
            maisLonga_ = std::max(maisLonga_, std::chrono::steady_clock::now() - antes);
          }
          terminaram_ = true;
        }) {}
  ~ChamadasAoLado() {
    if (thread_.joinable()) thread_.join();
  }
  ChamadasAoLado(const ChamadasAoLado&) = delete;
  ChamadasAoLado& operator=(const ChamadasAoLado&) = delete;

  static constexpr int kChamadas = 50;
  // Whether they all answered within 10 s (else they are still waiting);
  // then the longest one.
  bool Terminaram() {
    for (const ULONGLONG limite = GetTickCount64() + 10000; !terminaram_ && GetTickCount64() < limite;)
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    if (terminaram_) thread_.join();
    return !thread_.joinable();
  }
  std::chrono::steady_clock::duration MaisLonga() const { return maisLonga_; }

 private:
  std::atomic<bool> terminaram_{false};
  std::chrono::steady_clock::duration maisLonga_{};
  std::thread thread_;
};

constexpr auto kRespostaImediata = std::chrono::milliseconds(100);

// One call as a recording tells it: a line's first call has the line's
// time; the others of a run only follow it.
struct Gravada {
  kova::formato::Registro registro;
  bool primeira;
};

// Each thread's calls as a recording tells them, each run unfolded into its calls.
std::map<std::uint32_t, std::vector<Gravada>> PorThread(const kova::formato::Gravacao& gravacao) {
  std::map<std::uint32_t, std::vector<Gravada>> porThread;
  for (const kova::formato::Registro& registro : gravacao.registros) {
    kova::formato::Registro uma = registro;
    uma.repeticoes = 1;
    uma.duracao = 0;
    for (std::uint64_t i = 0; i < registro.repeticoes; ++i) porThread[registro.thread].push_back({uma, i == 0});
  }
  return porThread;
}

// The trace's texts, one a call with its thread, to compare two traces.
std::vector<std::string> Textos(const std::deque<kova::Chamada>& rastro) {
  std::vector<std::string> textos;
  for (const kova::Chamada& chamada : rastro) textos.push_back(std::to_string(chamada.thread) + kova::LinhaDaChamada(chamada));
  return textos;
}

// "Salvar…" on a panel of its own thread (the test thread drives the
// dialogs): a recording of every call of the trace when the file is chosen,
// not only those in view, with its time and thread, the program's idle run
// as one line; a file that cannot be written gives a box naming it and
// changes nothing. While the dialog, or the box, is open the program's calls
// from its other threads answer at once.
TEST_F(PainelPedidoNoAmbiente, SalvarWritesTheWholeTraceOrNamesTheFileItCouldNotWrite) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  Lumarq_KOVA_IniciaComunicacao();
  const HWND janela = sim::PainelDoProcesso();
  ASSERT_NE(janela, nullptr);
  const DWORD threadDoPainel = GetWindowThreadProcessId(janela, nullptr);
  ASSERT_NE(threadDoPainel, GetCurrentThreadId());
  Lumarq_KOVA_EscreveDisplay(0, "a\tb\rc");
  for (int i = 0; i < 2100; ++i) Lumarq_KOVA_PosicionaCursor(i % 4, 1, i % 40);  // no read: no idle run
  for (int i = 0; i < 300; ++i) Lumarq_KOVA_LerBuffer(0);  // the program waits for a key
  auto clica = [janela](int id) {
    PostMessageW(janela, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(janela, id)));
  };
  // Waits until the panel has done what it was asked (its thread answers
  // only between two messages).
  auto espera = [janela] {
    DWORD_PTR resposta = 0;
    SendMessageTimeoutW(janela, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &resposta);
  };
  clica(painel::kLimpar);  // the view empty, the trace whole
  espera();

  std::wstring pasta(MAX_PATH, L'\0');
  pasta.resize(GetTempPathW(MAX_PATH, pasta.data()));
  const std::wstring caminho = pasta + L"kova-chamadas-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  DeleteFileW(caminho.c_str());
  ASSERT_EQ(Rastro().size(), 2402u);

  clica(painel::kSalvar);
  const HWND salvar = EsperaDialogo(threadDoPainel);
  ASSERT_NE(salvar, nullptr);
  {
    ChamadasAoLado chamadas;
    if (!chamadas.Terminaram()) {
      EscolheNoDialogo(salvar, caminho);  // lets them go on
      FAIL() << "the calls waited for the Save dialog";
    }
    EXPECT_LT(chamadas.MaisLonga(), kRespostaImediata);
    EXPECT_TRUE(IsWindowVisible(salvar));
  }
  const std::deque<kova::Chamada> rastro = Rastro();
  ASSERT_EQ(rastro.size(), 2402u + ChamadasAoLado::kChamadas);
  EscolheNoDialogo(salvar, caminho);
  // Messages sent to the panel are answered inside the dialog's own loop
  // too: wait for the dialog to go first.
  for (const ULONGLONG limite = GetTickCount64() + 10000; IsWindow(salvar) && GetTickCount64() < limite;)
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  espera();
  const std::string gravado = ConteudoDoArquivo(caminho);
  const auto lida = kova::formato::LeGravacao(gravado);
  ASSERT_TRUE(std::holds_alternative<kova::formato::Gravacao>(lida))
      << std::get<kova::formato::ErroDeLeitura>(lida).mensagem << "\n" << gravado.substr(0, 200);
  const auto& gravacao = std::get<kova::formato::Gravacao>(lida);
  std::wstring programa(MAX_PATH, L'\0');
  programa.resize(GetModuleFileNameW(nullptr, programa.data(), MAX_PATH));
  EXPECT_EQ(win::ParaJanela(gravacao.cabecalho.programa), programa.substr(programa.rfind(L'\\') + 1));
  std::wstring biblioteca(MAX_PATH, L'\0');
  biblioteca.resize(GetModuleFileNameW(GetModuleHandleW(L"LUMQSB32.DLL"), biblioteca.data(), MAX_PATH));
  EXPECT_EQ(win::ParaJanela(gravacao.cabecalho.biblioteca), biblioteca);
  EXPECT_FALSE(gravacao.cabecalho.versaoBiblioteca.empty());
  EXPECT_FALSE(gravacao.cabecalho.oculta);
  // The idle run is one line; every other call one line of its own.
  EXPECT_EQ(gravacao.registros.size(), rastro.size() - 299);
  EXPECT_EQ(std::count_if(gravacao.registros.begin(), gravacao.registros.end(),
                          [](const kova::formato::Registro& registro) { return registro.repeticoes == 300; }),
            1);
  // Each thread's calls in their order, with their times.
  std::map<std::uint32_t, std::vector<kova::Chamada>> chamadasPorThread;
  for (const kova::Chamada& chamada : rastro) chamadasPorThread[chamada.thread].push_back(chamada);
  const auto gravadasPorThread = PorThread(gravacao);
  ASSERT_EQ(gravadasPorThread.size(), 2u);
  EXPECT_EQ(chamadasPorThread[GetCurrentThreadId()].size(), 2402u);
  for (const auto& [thread, chamadas] : chamadasPorThread) {
    SCOPED_TRACE("thread " + std::to_string(thread));
    ASSERT_TRUE(gravadasPorThread.contains(thread));
    const auto& gravadas = gravadasPorThread.at(thread);
    ASSERT_EQ(gravadas.size(), chamadas.size());
    for (std::size_t i = 0; i < chamadas.size(); ++i) {
      kova::formato::Registro esperado = kova::RegistroDaChamada(chamadas[i]);
      const kova::formato::Registro& gravada = gravadas[i].registro;
      if (gravadas[i].primeira) {  // the control interface gives whole milliseconds, the file tenths
        EXPECT_GE(gravada.milissegundos, esperado.milissegundos) << i;
        EXPECT_LT(gravada.milissegundos, esperado.milissegundos + 1.05) << i;
      }
      esperado.milissegundos = gravada.milissegundos;
      ASSERT_EQ(gravada, esperado) << i;
    }
  }
  EXPECT_NE(gravado.find("\tEscreveDisplay\t0, \"a\\tb\\rc\"\t1\r\n"), std::string::npos);

  // The same file held open by someone else: after the overwrite question,
  // the box names the file; the trace and the file stay as they were.
  HANDLE ocupado = CreateFileW(caminho.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(ocupado, INVALID_HANDLE_VALUE);
  clica(painel::kSalvar);
  const HWND dialogo = EsperaDialogo(threadDoPainel);
  EscolheNoDialogo(dialogo, caminho);
  HWND pergunta = EsperaDialogo(threadDoPainel, dialogo);
  ASSERT_NE(pergunta, nullptr);
  ASSERT_NE(GetDlgItem(pergunta, IDYES), nullptr) << "the dialog asks before it replaces a file";
  PostMessageW(pergunta, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
  HWND caixa = nullptr;
  for (const ULONGLONG limite = GetTickCount64() + 10000; GetTickCount64() < limite;) {
    caixa = EsperaDialogo(threadDoPainel, pergunta);
    if (caixa != nullptr && caixa != dialogo) break;
    caixa = nullptr;
  }
  ASSERT_NE(caixa, nullptr) << "no box";
  {
    ChamadasAoLado chamadas;
    if (!chamadas.Terminaram()) {
      PostMessageW(caixa, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);  // lets them go on
      CloseHandle(ocupado);
      FAIL() << "the calls waited for the box";
    }
    EXPECT_LT(chamadas.MaisLonga(), kRespostaImediata);
    EXPECT_TRUE(IsWindowVisible(caixa));
  }
  const std::deque<kova::Chamada> antesDaCaixaFechar = Rastro();
  wchar_t texto[1024] = {};
  GetDlgItemTextW(caixa, 0xFFFF, texto, 1024);
  EXPECT_NE(std::wstring(texto).find(L"Não foi possível gravar o arquivo"), std::wstring::npos) << texto;
  EXPECT_NE(std::wstring(texto).find(caminho), std::wstring::npos) << texto;
  PostMessageW(caixa, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  espera();
  CloseHandle(ocupado);
  EXPECT_TRUE(ConteudoDoArquivo(caminho) == gravado) << "the file was changed";
  const std::deque<kova::Chamada> depois = Rastro();
  EXPECT_EQ(depois.size(), rastro.size() + ChamadasAoLado::kChamadas);
  EXPECT_EQ(Textos(depois), Textos(antesDaCaixaFechar));
  DeleteFileW(caminho.c_str());
}

// A recording of a short session, and the same with its fourth line cut.
std::string GravacaoCurta(bool cortada) {
  kova::formato::Cabecalho cabecalho;
  cabecalho.versaoGravador = "1.0.0.0";
  cabecalho.data = "2026-12-16 18:40:00";
  cabecalho.biblioteca = "C:\\kova\\LUMQSB32.original.dll";
  cabecalho.programa = "KovaBasico.exe";
  auto registro = [](double milissegundos, const char* funcao, kova::formato::Argumentos argumentos, int resultado) {
    kova::formato::Registro chamada;
    chamada.milissegundos = milissegundos;
    chamada.thread = 7;
    chamada.funcao = kova::formato::NumeroDaFuncao(funcao);
    chamada.argumentos = std::move(argumentos);
    chamada.resultado = resultado;
    return chamada;
  };
  kova::formato::Registro escreve = registro(2, "EscreveDisplay", {0}, 1);
  escreve.temTexto = true;
  escreve.texto = "Ola";
  std::string texto = kova::formato::LinhaDoCabecalho(cabecalho) + "\r\n";
  const kova::formato::Registro registros[] = {registro(1, "IniciaComunicacao", {}, 1), escreve,
                                                registro(3, "LerBuffer", {0}, '5'), registro(4, "LimpaDisplay", {0}, 1)};
  kova::formato::AcrescentaLinhas(registros, texto);
  if (cortada) texto.resize(texto.find("\tLerBuffer") + 5);
  return texto;
}

void GravaTexto(const std::wstring& caminho, const std::string& texto) {
  HANDLE arquivo = CreateFileW(caminho.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(arquivo, INVALID_HANDLE_VALUE);
  DWORD escritos = 0;
  WriteFile(arquivo, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
  CloseHandle(arquivo);
  ASSERT_EQ(escritos, texto.size());
}

// "Abrir gravação…" on a panel of its own thread: the recording chosen in
// the Open dialog replays at the speed chosen beside it, the panel shows the
// replay's place and its first divergence, "Encerrar" ends it. A damaged
// recording gives a box with its line and what is wrong there, and the
// replay in progress goes on as it was.
TEST_F(PainelPedidoNoAmbiente, AbrirGravacaoReplaysItAndShowsItsPlaceOrNamesWhatIsWrong) {
  const HWND janela = PainelNaThreadPropria();
  ASSERT_NE(janela, nullptr);
  const DWORD threadDoPainel = GetWindowThreadProcessId(janela, nullptr);
  ASSERT_NE(threadDoPainel, GetCurrentThreadId());
  auto clica = [janela](int id) {
    PostMessageW(janela, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(janela, id)));
  };
  auto espera = [janela] {
    DWORD_PTR resposta = 0;
    SendMessageTimeoutW(janela, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &resposta);
  };
  auto texto = [janela](int id) {
    SendMessageW(janela, WM_TIMER, painel::kAtualiza, 0);
    return Texto(GetDlgItem(janela, id));
  };
  auto abre = [&](const std::wstring& caminho) {
    clica(painel::kAbrir);
    const HWND dialogo = EsperaDialogo(threadDoPainel);
    if (dialogo == nullptr) return dialogo;
    EscolheNoDialogo(dialogo, caminho);
    for (const ULONGLONG limite = GetTickCount64() + 10000; IsWindow(dialogo) && GetTickCount64() < limite;)
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    return dialogo;
  };
  std::wstring pasta(MAX_PATH, L'\0');
  pasta.resize(GetTempPathW(MAX_PATH, pasta.data()));
  const std::wstring boa = pasta + L"kova-gravacao-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  const std::wstring cortada = pasta + L"kova-cortada-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  GravaTexto(boa, GravacaoCurta(false));
  GravaTexto(cortada, GravacaoCurta(true));
  EXPECT_EQ(texto(painel::kEstadoReproducao), L"Reprodução: nenhuma gravação");

  // At once: the byte comes at the first read after its anchor.
  const HWND ritmo = GetDlgItem(janela, painel::kRitmo);
  ASSERT_EQ(SendMessageW(ritmo, CB_GETCOUNT, 0, 0), 4);
  SendMessageW(ritmo, CB_SETCURSEL, 3, 0);
  EXPECT_EQ(Texto(ritmo), L"imediata");
  ASSERT_NE(abre(boa), nullptr);
  espera();
  EXPECT_EQ(texto(painel::kEstadoReproducao),
            L"Reprodução: linha 0 de 5 · conferidas 0 · desviadas 0 · não usadas 0");
  EXPECT_EQ(Lumarq_KOVA_IniciaComunicacao(), 1);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Ola"), 1);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), '5');
  EXPECT_EQ(texto(painel::kEstadoReproducao),
            L"Reprodução: linha 4 de 5 · conferidas 3 · desviadas 0 · não usadas 0");
  EXPECT_EQ(texto(painel::kDesvio), L"Sem desvios");

  // A damaged recording: a box with the line and the reason; the replay
  // goes on where it was.
  const auto lida = kova::formato::LeGravacao(GravacaoCurta(true));
  ASSERT_TRUE(std::holds_alternative<kova::formato::ErroDeLeitura>(lida));
  const auto& erro = std::get<kova::formato::ErroDeLeitura>(lida);
  clica(painel::kAbrir);
  const HWND dialogo = EsperaDialogo(threadDoPainel);
  ASSERT_NE(dialogo, nullptr);
  EscolheNoDialogo(dialogo, cortada);
  HWND caixa = nullptr;
  for (const ULONGLONG limite = GetTickCount64() + 10000; GetTickCount64() < limite;) {
    caixa = EsperaDialogo(threadDoPainel, dialogo);
    if (caixa != nullptr && caixa != dialogo) break;
    caixa = nullptr;
  }
  ASSERT_NE(caixa, nullptr) << "no box";
  wchar_t aviso[1024] = {};
  GetDlgItemTextW(caixa, 0xFFFF, aviso, 1024);
  EXPECT_NE(std::wstring(aviso).find(cortada), std::wstring::npos) << aviso;
  EXPECT_NE(std::wstring(aviso).find(L", linha " + std::to_wstring(erro.linha) + L": " + win::DeUtf8(erro.mensagem)),
            std::wstring::npos)
      << aviso;
  PostMessageW(caixa, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  espera();
  EXPECT_EQ(texto(painel::kEstadoReproducao),
            L"Reprodução: linha 4 de 5 · conferidas 3 · desviadas 0 · não usadas 0");

  // The program strays: another text on the display.
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Tchau"), 1);
  EXPECT_NE(texto(painel::kEstadoReproducao).find(L"desviadas 1"), std::wstring::npos);
  EXPECT_EQ(texto(painel::kDesvio).rfind(L"Primeiro desvio: ", 0), 0u) << texto(painel::kDesvio);
  EXPECT_NE(texto(painel::kDesvio).find(L"Tchau"), std::wstring::npos) << texto(painel::kDesvio);

  // A byte queued while the replay answers the reads waits in the
  // simulation's queue, and goes when "Encerrar" ends the replay.
  sim::EnfileiraBytes(0, "7");
  EXPECT_EQ(sim::Pendentes(0), 1);
  clica(painel::kEncerrar);
  espera();
  EXPECT_EQ(texto(painel::kEstadoReproducao), L"Reprodução: nenhuma gravação");
  EXPECT_EQ(texto(painel::kDesvio), L"");
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0) << "the byte queued while the replay ran";
  DeleteFileW(boa.c_str());
  DeleteFileW(cortada.c_str());
}

// "Abrir gravação…" and "Abrir roteiro…" read and parse the file without the
// model's lock: while a call of the program holds the lock for seconds (its
// cost), a damaged recording's or script's box comes up at once, and the
// panel's timer does not wait for the lock either.
TEST_F(PainelPedidoNoAmbiente, AbrirGravacaoReadsTheFileWhileACallOfTheProgramHoldsTheLock) {
  const HWND janela = PainelNaThreadPropria();
  ASSERT_NE(janela, nullptr);
  const DWORD threadDoPainel = GetWindowThreadProcessId(janela, nullptr);
  struct Caso {
    int botao;
    std::wstring arquivo;
    std::string texto;
  };
  const Caso casos[] = {
      {painel::kAbrir, teste::ArquivoTemporario(L"kova-cortada-trava"), GravacaoCurta(true)},
      {painel::kAbrirRoteiro, teste::ArquivoTemporario(L"kova-roteiro-trava", L".json"), "{\"versao\": 1,"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.botao);
    GravaTexto(caso.arquivo, caso.texto);
    PostMessageW(janela, WM_COMMAND, MAKEWPARAM(caso.botao, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(janela, caso.botao)));
    const HWND dialogo = EsperaDialogo(threadDoPainel);
    ASSERT_NE(dialogo, nullptr);

    constexpr int kCusto = 4'000'000;  // µs: the call holds the lock this long
    sim::DefineCustoChamada(kCusto);
    std::atomic<bool> dentro{false}, saiu{false};
    std::thread chamada([&] {
      dentro = true;
      Lumarq_KOVA_LerBuffer(0);
      saiu = true;
    });
    while (!dentro) MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);  // the call takes the lock meanwhile
    EscolheNoDialogo(dialogo, caso.arquivo);
    HWND caixa = nullptr;
    for (const ULONGLONG limite = GetTickCount64() + 10000; caixa == nullptr && GetTickCount64() < limite;) {
      caixa = EsperaDialogo(threadDoPainel, dialogo);
      if (caixa == dialogo) caixa = nullptr;
    }
    const bool antesDoFim = !saiu;
    EXPECT_NE(caixa, nullptr) << "no box";
    EXPECT_TRUE(antesDoFim) << "the box waited for the program's call to let the lock go";
    if (caixa != nullptr) PostMessageW(caixa, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    chamada.join();
    sim::DefineCustoChamada(0);
    for (const ULONGLONG limite = GetTickCount64() + 10000; IsWindow(caixa) && GetTickCount64() < limite;)
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    DeleteFileW(caso.arquivo.c_str());
    ASSERT_NE(caixa, nullptr);
  }
}

// A screen too narrow for the panel on either side of the program's centred
// window, wide enough for both: the window moves aside, keeping its size,
// and the panel stands beside it.
TEST_F(PainelPedidoNoAmbiente, WithoutRoomOnEitherSideTheWindowMovesAsideAndThePanelStandsBesideIt) {
  const RECT area = AreaDeTrabalho();
  const LONG larguraDoPainel = Retangulo(sim::MostraPainel()).right - Retangulo(sim::MostraPainel()).left;
  sim::FechaPainel();
  const LONG largura = area.right - area.left - larguraDoPainel - 8 - 20;
  const LONG left = area.left + (area.right - area.left - largura) / 2;
  JanelaDoPrograma programa(left, area.top + 20, largura, 300);
  const RECT antes = programa.Retangulo();

  const RECT ret = Retangulo(sim::MostraPainel());
  const RECT depois = programa.Retangulo();
  EXPECT_NE(depois.left, antes.left) << "the window moved aside";
  EXPECT_EQ(depois.right - depois.left, antes.right - antes.left);
  EXPECT_EQ(depois.bottom - depois.top, antes.bottom - antes.top);
  EXPECT_EQ(depois.top, antes.top);
  RECT sobreposicao{};
  EXPECT_FALSE(IntersectRect(&sobreposicao, &ret, &depois)) << "the panel covers nothing of the window";
  EXPECT_GE(ret.left, area.left);
  EXPECT_LE(ret.right, area.right);
  EXPECT_GE(depois.left, area.left);
  EXPECT_LE(depois.right, area.right);
}

// The form's button hides what lies below the reader and shows it again.
TEST_F(PainelPedidoNoAmbiente, FormButtonSwitchesBetweenCompactAndFull) {
  JanelaDoPrograma programa(40, 40, 300, 300);
  const HWND janela = sim::MostraPainel();
  auto alturaCliente = [janela] {
    RECT cliente{};
    GetClientRect(janela, &cliente);
    return cliente.bottom;
  };
  auto clica = [janela] { SendMessageW(GetDlgItem(janela, painel::kForma), BM_CLICK, 0, 0); };
  EXPECT_EQ(win::TextoDaJanela(GetDlgItem(janela, painel::kForma)), L"Compacto");
  EXPECT_EQ(alturaCliente(), MulDiv(painel::kAlturaCliente, win::DpiDaTela(), win::kDpiDoDesign));

  clica();
  EXPECT_EQ(win::TextoDaJanela(GetDlgItem(janela, painel::kForma)), L"Completo");
  EXPECT_EQ(alturaCliente(), MulDiv(painel::kAlturaClienteCompacta, win::DpiDaTela(), win::kDpiDoDesign));
  for (int id : {painel::kChamadas, painel::kSalvar, painel::kSerial1, painel::kPresente})
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(janela, id))) << id;
  for (int id : {int{painel::kDisplay}, int{painel::kLer}, painel::kTecla + '5', int{painel::kEnviarCcd}, int{painel::kEstadoLeitor}})
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(janela, id))) << id;
  EXPECT_GT(Retangulo(GetDlgItem(janela, painel::kLer)).top, Retangulo(GetDlgItem(janela, painel::kTecla + 'D')).bottom)
      << "the reader below the keypad";

  clica();
  EXPECT_EQ(alturaCliente(), MulDiv(painel::kAlturaCliente, win::DpiDaTela(), win::kDpiDoDesign));
  for (int id : {painel::kChamadas, painel::kSalvar, painel::kSerial1, painel::kPresente})
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(janela, id))) << id;
}

TEST_F(PainelPedidoNoAmbiente, WithoutRoomOnTheRightItStaysOnScreen) {
  const RECT area = AreaDeTrabalho();
  struct Caso {
    int left, largura;
  };
  const Caso casos[] = {
      {area.right - 400, 400},          // room on the left
      {area.left + 10, area.right - area.left - 20},  // no room on either side
  };
  for (const auto& caso : casos) {
    JanelaDoPrograma programa(caso.left, area.top + 20, caso.largura, 300);
    const RECT ret = Retangulo(MostraPainel());
    EXPECT_GE(ret.left, area.left);
    EXPECT_GE(ret.top, area.top);
    EXPECT_LE(ret.right, area.right);
    EXPECT_LE(ret.bottom, area.bottom);
    if (caso.largura == 400) {
      EXPECT_LE(ret.right, programa.Retangulo().left);
    }
    FechaPainel();
  }
}

}  // namespace
