// The virtual terminal's panel: its texts, and its window driven through
// Win32 as an operator would, each action reaching the terminal's queue and
// each library call of the program showing in its views.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FormatoPainel.h"
#include "LUMQSB32.h"
#include "Painel.h"
#include "PosicaoPainel.h"
#include "Protocolo.h"
#include "SimControl.h"

namespace {

namespace painel = kova::painel;

using device::kCr;
using device::kEsc;
using device::kEtx;
using device::kStx;

std::string Bytes(std::initializer_list<int> valores) {
  std::string bytes;
  for (int valor : valores) bytes += static_cast<char>(valor);
  return bytes;
}

// ---------------------------------------------------------------------------
// The panel's texts.

TEST(FormatoPainel, PortaMostraImprimiveisComoSaoOsDemaisEmHexadecimalELfCrComoFimDeLinha) {
  struct Caso {
    std::string bytes;
    std::string texto;
  };
  const Caso casos[] = {
      {"", ""},
      {"Ok 123", "Ok 123"},
      {"Ok\n\r", "Ok\r\n"},
      {"a\n\rb\n\r", "a\r\nb\r\n"},
      {"\r\n", "[0D][0A]"},                      // CR LF is not the terminal's line end
      {"\n", "[0A]"},                            // a lone LF at the end
      {"\n\n\r", "[0A]\r\n"},                    // only the LF right before the CR pairs
      {Bytes({0, 1, 2, 3, 27, 31}), "[00][01][02][03][1B][1F]"},
      {Bytes({0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D}), "[7F][81][8D][8F][90][9D]"},  // not characters in 1252
      {"a\xE7\xE3o \x80", "a\xE7\xE3o \x80"},  // ç, ã and € as they are
      {"[", "["},
  };
  for (const auto& caso : casos) {
    const std::span bytes(reinterpret_cast<const unsigned char*>(caso.bytes.data()), caso.bytes.size());
    EXPECT_EQ(kova::TextoDaPorta(bytes), caso.texto) << "bytes: " << testing::PrintToString(caso.bytes);
  }
}

kova::Chamada Chamada(KovaSimFuncao funcao, std::initializer_list<int> argumentos, int resultado,
                      std::uint32_t milissegundos = 1234) {
  kova::Chamada chamada;
  chamada.funcao = funcao;
  chamada.numeroArgumentos = static_cast<int>(argumentos.size());
  std::copy(argumentos.begin(), argumentos.end(), chamada.argumentos.begin());
  chamada.resultado = resultado;
  chamada.milissegundos = milissegundos;
  return chamada;
}

kova::Chamada Escreve(const std::string& texto, int tamanhoInteiro, int resultado) {
  kova::Chamada chamada = Chamada(KovaSim_EscreveDisplay, {0}, resultado);
  chamada.temTexto = true;
  chamada.texto = texto;
  chamada.tamanhoTexto = tamanhoInteiro;
  return chamada;
}

TEST(FormatoPainel, ChamadaNumaLinhaComTempoFuncaoArgumentosEResultado) {
  struct Caso {
    kova::Chamada chamada;
    std::string linha;
  };
  const Caso casos[] = {
      {Chamada(KovaSim_IniciaComunicacao, {}, 1, 0), "       0 ms  IniciaComunicacao() = 1"},
      {Chamada(KovaSim_FechaComunicacao, {}, 1, 4294967295u), "4294967295 ms  FechaComunicacao() = 1"},
      {Chamada(KovaSim_SelecionaProtocolo, {1}, 1), "    1234 ms  SelecionaProtocolo(1) = 1"},
      {Chamada(KovaSim_LimpaDisplay, {-5}, 0), "    1234 ms  LimpaDisplay(-5) = 0"},
      {Chamada(KovaSim_PosicionaCursor, {0, 2, 39}, 1), "    1234 ms  PosicionaCursor(0, 2, 39) = 1"},
      {Chamada(KovaSim_LerBuffer, {3}, 2), "    1234 ms  LerBuffer(3) = 0x02"},
      {Chamada(KovaSim_LerBuffer, {3}, 0), "    1234 ms  LerBuffer(3) = 0x00"},
      {Chamada(KovaSim_LerBuffer, {0}, 0x1E7), "    1234 ms  LerBuffer(0) = 0x1E7"},
      {Chamada(KovaSim_EnviaSerial, {0, 0x41, 'S'}, 1), "    1234 ms  EnviaSerial(0, 0x41, 'S') = 1"},
      {Chamada(KovaSim_EnviaSerial, {1, 0x0D, 'R'}, 0), "    1234 ms  EnviaSerial(1, 0x0D, 'R') = 0"},
      {Chamada(KovaSim_EnviaSerial, {1, 0xE7, 5}, 0), "    1234 ms  EnviaSerial(1, 0xE7, '[05]') = 0"},
      {Chamada(KovaSim_VersaoFirmware, {2}, 1), "    1234 ms  VersaoFirmware(2) = 1"},
      {Chamada(KovaSim_ComandoGenerico, {0, 15}, 1), "    1234 ms  ComandoGenerico(0, 15) = 1"},
      {Chamada(KovaSim_LeituraCodigoBarras, {0}, 1), "    1234 ms  LeituraCodigoBarras(0) = 1"},
      {Escreve("Ola", 3, 1), "    1234 ms  EscreveDisplay(0, \"Ola\") = 1"},
      {Escreve("", 0, 0), "    1234 ms  EscreveDisplay(0, \"\") = 0"},
      {Escreve("a\rb\xE7", 4, 1), "    1234 ms  EscreveDisplay(0, \"a[0D]b\xE7\") = 1"},
      {Escreve("abc", 300, 1), "    1234 ms  EscreveDisplay(0, \"abc\"... (300 bytes)) = 1"},
  };
  for (const auto& caso : casos) EXPECT_EQ(kova::LinhaDaChamada(caso.chamada), caso.linha);
}

TEST(FormatoPainel, ChamadaNoArquivoSeparaCamposPorTabEEscapaOTextoDoDisplay) {
  struct Caso {
    kova::Chamada chamada;
    std::string linha;
  };
  const Caso casos[] = {
      {Chamada(KovaSim_IniciaComunicacao, {}, 1, 0), "0\tIniciaComunicacao\t\t1"},
      {Chamada(KovaSim_PosicionaCursor, {0, 2, 39}, 1, 4294967295u), "4294967295\tPosicionaCursor\t0, 2, 39\t1"},
      {Chamada(KovaSim_LerBuffer, {3}, 2), "1234\tLerBuffer\t3\t0x02"},
      {Chamada(KovaSim_EnviaSerial, {1, 0x0D, 'R'}, 0), "1234\tEnviaSerial\t1, 0x0D, 'R'\t0"},
      {Escreve("Ola", 3, 1), "1234\tEscreveDisplay\t0, \"Ola\"\t1"},
      {Escreve("", 0, 0), "1234\tEscreveDisplay\t0, \"\"\t0"},
      {Escreve("a\tb\rc\nd", 7, 1), "1234\tEscreveDisplay\t0, \"a\\tb\\rc\\nd\"\t1"},
      {Escreve("\"\\", 2, 1), "1234\tEscreveDisplay\t0, \"\\\"\\\\\"\t1"},
      {Escreve(Bytes({1, 27, 0x7F}) + "\xE7[09]", 8, 1), "1234\tEscreveDisplay\t0, \"\\x01\\x1B\\x7F\xE7[09]\"\t1"},
      {Escreve("abc", 300, 1), "1234\tEscreveDisplay\t0, \"abc\"... (300 bytes)\t1"},
  };
  for (const auto& caso : casos) {
    const std::string linha = kova::LinhaDoArquivo(caso.chamada);
    EXPECT_EQ(linha, caso.linha);
    EXPECT_EQ(std::count(linha.begin(), linha.end(), '\t'), 3) << linha;
    EXPECT_EQ(linha.find_first_of("\r\n"), std::string::npos) << linha;
  }

  const std::deque<kova::Chamada> rastro{Chamada(KovaSim_LerBuffer, {0}, 0x41, 5), Escreve("x\r\n", 3, 1)};
  EXPECT_EQ(kova::TextoDoArquivo(rastro), "5\tLerBuffer\t0\t0x41\r\n1234\tEscreveDisplay\t0, \"x\\r\\n\"\t1\r\n");
  EXPECT_EQ(kova::TextoDoArquivo({}), "");
}

// ---------------------------------------------------------------------------
// Where the panel goes.

TEST(PosicaoPainel, AoLadoDaJanelaDoProgramaDentroDaAreaDeTrabalho) {
  constexpr RECT kTela{0, 0, 1024, 768};
  constexpr SIZE kPainel{300, 400};
  struct Caso {
    const char* nome;
    std::optional<RECT> programa;
    RECT area;
    SIZE painel;
    POINT esperado;
  };
  const Caso casos[] = {
      {"cabe à direita", RECT{40, 40, 440, 340}, kTela, kPainel, {448, 40}},
      {"cabe à direita por um pixel", RECT{40, 40, 716, 340}, kTela, kPainel, {724, 40}},
      {"só cabe à esquerda", RECT{600, 20, 1000, 320}, kTela, kPainel, {292, 20}},
      {"à esquerda até a borda", RECT{308, 20, 1000, 320}, kTela, kPainel, {0, 20}},
      {"não cabe de lado nenhum", RECT{10, 20, 1010, 320}, kTela, kPainel, {724, 20}},
      {"sem janela do programa", std::nullopt, kTela, kPainel, {724, 0}},
      {"janela embaixo: sobe até caber", RECT{40, 500, 440, 740}, kTela, kPainel, {448, 368}},
      {"área deslocada: acima dela desce", RECT{150, 0, 1110, 300}, RECT{100, 30, 1124, 798}, kPainel, {824, 30}},
      {"painel maior que a área", RECT{40, 40, 440, 340}, RECT{0, 0, 640, 300}, SIZE{700, 500}, {0, 0}},
  };
  for (const auto& caso : casos) {
    const POINT canto = painel::PosicaoAoLado(caso.programa, caso.painel, caso.area);
    EXPECT_EQ(canto.x, caso.esperado.x) << caso.nome;
    EXPECT_EQ(canto.y, caso.esperado.y) << caso.nome;
  }
}

// ---------------------------------------------------------------------------
// The panel's window.

template <typename F>
F FuncaoDoSimulador(const char* nome) {
  auto endereco = GetProcAddress(GetModuleHandleW(L"LUMQSB32.DLL"), nome);
  if (endereco == nullptr) throw std::runtime_error(std::string("LUMQSB32.DLL lacks ") + nome);
  return reinterpret_cast<F>(reinterpret_cast<void*>(endereco));
}

HWND MostraPainel() { return FuncaoDoSimulador<decltype(&KovaSim_MostraPainel)>("KovaSim_MostraPainel")(); }
void FechaPainel() { FuncaoDoSimulador<decltype(&KovaSim_FechaPainel)>("KovaSim_FechaPainel")(); }

void ProcessaMensagens() {
  MSG mensagem;
  while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
    if (mensagem.message == WM_TIMER) continue;  // the panel looks at the model on demand
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
}

std::wstring Texto(HWND janela) {
  std::wstring texto(GetWindowTextLengthW(janela) + 1, L'\0');
  texto.resize(GetWindowTextW(janela, texto.data(), static_cast<int>(texto.size())));
  return texto;
}

// Everything queued for the terminal, as the program would read it.
std::string Recebe(int terminal) {
  Lumarq_KOVA_IniciaComunicacao();
  std::string bytes;
  for (int n = sim::Pendentes(terminal); n > 0; --n) bytes += static_cast<char>(Lumarq_KOVA_LerBuffer(terminal));
  return bytes;
}

// A display line as the terminal shows it: the text, then blanks to 40 columns.
std::wstring Linha(const std::wstring& texto) { return texto + std::wstring(40 - texto.size(), L' '); }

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

TEST_F(Painel, CadaTeclaDoTecladoEnfileiraSeuByteNoTerminal) {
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

TEST_F(Painel, TeclasDigitadasComOPainelEmFocoVaoParaOTeclado) {
  for (HWND destino : {painel_, Item(painel::kDisplay)}) {
    for (wchar_t caractere : std::wstring(L"19aD\r\x1bx?#\t ")) SendMessageW(destino, WM_CHAR, caractere, 0);
    EXPECT_EQ(Recebe(0), "19AD\r\x1b");
  }
}

// Keys pressed while the display has the focus, through the message loop's
// TranslateMessage as the program runs it (posted, so that the test does not
// depend on which window of the shared desktop is in the foreground).
TEST_F(Painel, TeclasPressionadasChegamAoTecladoPeloLacoDeMensagens) {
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
TEST_F(Painel, TabPassaDeUmControleDoPainelAoSeguinte) {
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

TEST_F(Painel, DepoisDeUmBotaoOTecladoDoComputadorVoltaAoTecladoDoTerminal) {
  SetActiveWindow(painel_);
  for (int botao : {int{painel::kLer}, int{painel::kEnviarCcd}, int{painel::kLimpar}, painel::kTecla + '4'}) {
    SetFocus(Item(painel::kCcd));
    Clica(botao);
    EXPECT_EQ(GetFocus(), Item(painel::kDisplay)) << botao;
  }
}

TEST_F(Painel, AcoesVaoParaOTerminalEscolhidoNoSeletor) {
  Escolhe(painel::kTerminal, 2);
  EXPECT_EQ(Texto(painel::kTerminal), L"2");
  Clica(painel::kTecla + '5');
  Escreve(painel::kCcd, L"99");
  Clica(painel::kEnviarCcd);
  EXPECT_EQ(sim::Pendentes(0), 0);
  EXPECT_EQ(Recebe(2), "599");
}

TEST_F(Painel, SeletorSegueOTerminalQueOProgramaChama) {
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

TEST_F(Painel, EnviarCcdEnfileiraOTextoDoCampoDeUmaVezEmWindows1252) {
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

TEST_F(Painel, LeitorOfereceUmEan13ValidoEUmCmc7) {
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

TEST_F(Painel, LeitorArmadoRespondeComLeituraEscOuTimeoutEDesarma) {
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

TEST_F(Painel, LeitorNaoArmadoNaoEnfileiraNadaEDizPorque) {
  for (int botao : {painel::kLer, painel::kEscLeitor, painel::kTimeoutLeitor}) {
    Clica(botao);
    EXPECT_EQ(Texto(painel::kEstadoLeitor), L"Leitor não armado");
    EXPECT_EQ(sim::Pendentes(0), 0);
  }
}

TEST_F(Painel, DisplayECursorSeguemOPrograma) {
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

TEST_F(Painel, CursorPiscaSoNoEstilo15) {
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

TEST_F(Painel, DisplayMostraOTerminalEscolhido) {
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_EscreveDisplay(1, "um");
  Lumarq_KOVA_EscreveDisplay(2, "dois");
  Atualiza();
  EXPECT_EQ(Texto(painel::kDisplay), Linha(L"dois") + L"\r\n" + Linha(L""));
  Escolhe(painel::kTerminal, 1);
  EXPECT_EQ(Texto(painel::kDisplay), Linha(L"um") + L"\r\n" + Linha(L""));
}

TEST_F(Painel, MostraEstadoDaComunicacaoEProtocolo) {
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

TEST_F(Painel, PortasSeriaisMostramOQueSaiuDeCadaUma) {
  Lumarq_KOVA_IniciaComunicacao();
  for (char byte : std::string("Ok\n\r")) Lumarq_KOVA_EnviaSerial(0, static_cast<unsigned char>(byte), 'S');
  for (char byte : std::string("\x05z\xE7")) Lumarq_KOVA_EnviaSerial(0, static_cast<unsigned char>(byte), 'R');
  Atualiza();
  EXPECT_EQ(Texto(painel::kSerial1), L"Ok\r\n");
  EXPECT_EQ(Texto(painel::kSerial2), L"[05]zç");
}

TEST_F(Painel, ChamadasMostramCadaChamadaComANovaEmVistaELimparEsvaziaSoAVista) {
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

  for (int i = 0; i < 300; ++i) Lumarq_KOVA_LerBuffer(0);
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

TEST_F(Painel, FuncionaSobUmaCaixaModalDoPrograma) {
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

TEST_F(Painel, JanelaDeFerramentaDaJanelaDoProgramaSemEntradaPropriaNaBarraDeTarefas) {
  EXPECT_TRUE(IsWindowVisible(painel_));
  EXPECT_EQ(GetWindow(painel_, GW_OWNER), programa_.Handle());
  EXPECT_TRUE(GetWindowLongPtrW(painel_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(::Texto(painel_), L"Painel do terminal virtual KOVA");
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
};

TEST_F(PainelPedidoNoAmbiente, AbrePorSiSoAMenosQueKovasimPainelSeja0) {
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

TEST_F(PainelPedidoNoAmbiente, AbreNaPrimeiraChamadaDaThreadDaJanelaAoLadoDelaSemTomarOFoco) {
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
TEST_F(PainelPedidoNoAmbiente, ChamadaDeUmaThreadSemJanelaAbreOPainelNumaThreadPropria) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  JanelaDoPrograma programa(40, 40, 400, 300);
  DWORD threadDoTrabalho = 0;
  std::thread([&threadDoTrabalho] {
    threadDoTrabalho = GetCurrentThreadId();
    Lumarq_KOVA_IniciaComunicacao();
  }).join();
  EXPECT_TRUE(Paineis().empty()) << "not on the program's thread";

  const HWND janela = FindWindowW(painel::kClasse, nullptr);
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
  EXPECT_EQ(FindWindowW(painel::kClasse, nullptr), janela);
}

// A program that loads the library, uses it from a thread without windows
// and unloads it: the panel's thread ends with its panel, and the library
// can be loaded and unloaded again.
TEST_F(PainelPedidoNoAmbiente, DescarregarABibliotecaEncerraAThreadDoPainel) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  std::wstring copia(MAX_PATH, L'\0');
  copia.resize(GetModuleFileNameW(nullptr, copia.data(), MAX_PATH));
  copia = copia.substr(0, copia.find_last_of(L'\\') + 1) + L"descarga\\KOVACOPIA.DLL";
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE("load " + std::to_string(vez));
    HMODULE biblioteca = LoadLibraryW(copia.c_str());
    ASSERT_NE(biblioteca, nullptr);
    auto inicia = reinterpret_cast<decltype(&Lumarq_KOVA_IniciaComunicacao)>(
        reinterpret_cast<void*>(GetProcAddress(biblioteca, "Lumarq_KOVA_IniciaComunicacao")));
    ASSERT_NE(inicia, nullptr);
    EXPECT_EQ(inicia(), 1);

    const HWND janela = FindWindowW(painel::kClasse, nullptr);
    ASSERT_NE(janela, nullptr);
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(janela, nullptr));
    ASSERT_NE(thread, nullptr);
    const ULONGLONG antes = GetTickCount64();
    EXPECT_TRUE(FreeLibrary(biblioteca));
    EXPECT_LT(GetTickCount64() - antes, 5000u) << "unloading waits for nothing that hangs";
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "the panel's thread has ended";
    EXPECT_FALSE(IsWindow(janela));
    CloseHandle(thread);
  }
}

TEST_F(PainelPedidoNoAmbiente, SemEspacoADireitaFicaVisivelNaTela) {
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
