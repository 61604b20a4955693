// What the panel shows of the terminal and the program: its display and
// cursor as they paint, the communication's state, the serial ports, and
// every library call in the trace's view, an idle run as one line that
// counts up.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ControlesPainel.h"
#include "LinhaDoDisplay.h"
#include "LUMQSB32.h"
#include "PainelDoTeste.h"
#include "SimControl.h"

namespace {

namespace painel = kova::painel;
using teste::Painel;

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

}  // namespace
