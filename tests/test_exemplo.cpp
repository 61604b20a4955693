// The console example run against the virtual terminal: what an operator
// does on the terminal (keys, a scan) is scripted in the example's own waits,
// so each run takes the same path; its output, the terminal's display and
// the trace of its calls are checked. Its texts are Windows-1252 bytes. With the panel asked for, it comes up
// on a thread of its own (the example has no window) and answers while the
// example waits; the example's own program ends cleanly with it open.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ControlesPainel.h"
#include "Eco.h"
#include "LinhaDoDisplay.h"
#include "Painel.h"
#include "PastaDosTestes.h"
#include "Protocolo.h"
#include "SimControl.h"
#include "TextoJanela.h"

namespace {

using device::kCr;
using device::kEsc;
using device::kEtx;
using device::kStx;
constexpr char kCodigo[] = "7891234567895";

// What the operator does, one step at each wait of the example.
std::vector<std::function<void()>> roteiro;
std::size_t esperas = 0;

void EsperaDoRoteiro() {
  if (esperas < roteiro.size()) {
    roteiro[esperas++]();
    return;
  }
  // The example waits for something the script never does: it would wait
  // for ever.
  std::fprintf(stderr, "the example waited %zu times; the script has %zu steps\n", esperas + 1, roteiro.size());
  std::abort();
}

struct Execucao {
  int resultado;
  std::string saida;
};

Execucao Executa() {
  esperas = 0;
  std::FILE* arquivo = std::tmpfile();
  if (arquivo == nullptr) throw std::runtime_error("no temporary file");
  Execucao execucao{ExecutaEco(arquivo, &EsperaDoRoteiro), {}};
  std::rewind(arquivo);
  char bloco[256];
  for (std::size_t lidos; (lidos = std::fread(bloco, 1, sizeof bloco, arquivo)) > 0;) execucao.saida.append(bloco, lidos);
  std::fclose(arquivo);
  return execucao;
}

class ExemploConsole : public testing::Test {
 protected:
  void SetUp() override { sim::Reinicia(); }
};

// The keypad sends "12", then "A" and ENTER; then the reader answers as the
// case says.
TEST_F(ExemploConsole, EchoesTheKeypadUntilEnterAndReadsTheReadersCode) {
  const struct {
    const char* nome;
    std::function<void()> leitor;
    std::string resposta;  // what the reader queued
    const char* fim;       // the example's last lines
    int resultado;
  } casos[] = {
      {"scan", [] { EXPECT_TRUE(sim::Leitura(0, kCodigo)); }, std::string(1, kStx) + kCodigo + kEtx,
       "C\xF3" "digo lido: 7891234567895\n", 0},
      {"ESC", [] { EXPECT_TRUE(sim::TeclaEsc(0)); }, std::string{kEsc, kCr}, "Leitura cancelada (ESC).\n", 1},
      {"time-out", [] { EXPECT_TRUE(sim::TimeoutLeitor(0)); }, std::string{1, kCr}, "Leitor sem leitura (time-out).\n",
       1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    sim::Reinicia();
    roteiro = {
        [] { sim::EnfileiraBytes(0, "12"); },
        [] { sim::EnfileiraBytes(0, std::string("A") + kCr); },
        [&caso] {
          EXPECT_TRUE(sim::LeitorArmado(0)) << "armed before it waits for a code";
          caso.leitor();
        },
    };
    const Execucao execucao = Executa();

    EXPECT_EQ(esperas, roteiro.size()) << "one wait for each step, none more";
    EXPECT_EQ(execucao.resultado, caso.resultado);
    EXPECT_EQ(execucao.saida, std::string("Terminal 0: sauda\xE7\xE3o escrita no display.\n"
                                          "Digite no teclado do terminal; ENTER termina.\n"
                                          "> 12A\n"
                                          "Leitor armado: passe um c\xF3" "digo de barras ou CMC-7.\n") +
                                  caso.fim + "Comunica\xE7\xE3o encerrada.\n");
    EXPECT_EQ(sim::LinhaDisplay(0, 1), Linha("Ol\xE1! Tecle e confirme com ENTER."));
    EXPECT_EQ(sim::LinhaDisplay(0, 2), Linha("12A"));
    EXPECT_FALSE(sim::ComunicacaoAberta());

    // The trace: every call but the reads, in order; the reads hand over
    // every byte queued and find nothing once at each wait.
    std::vector<std::string> chamadas;
    std::string bytesLidos;
    int leiturasVazias = 0;
    for (const auto& chamada : sim::Chamadas()) {
      if (chamada.funcao == KovaSim_LerBuffer) {
        EXPECT_EQ(chamada.argumentos[0], 0);
        if (chamada.resultado == 0) ++leiturasVazias;
        else bytesLidos += static_cast<char>(chamada.resultado);
        continue;
      }
      std::string texto = std::to_string(chamada.funcao);
      for (int i = 0; i < chamada.numeroArgumentos; ++i) texto.append(" ").append(std::to_string(chamada.argumentos[i]));
      if (chamada.temTexto) texto += std::string(" \"") + chamada.texto + "\"";
      chamadas.push_back(texto + " = " + std::to_string(chamada.resultado));
    }
    auto chamada = [](KovaSimFuncao funcao, const std::string& resto) { return std::to_string(funcao) + resto; };
    const std::vector<std::string> esperadas{
        chamada(KovaSim_IniciaComunicacao, " = 1"),
        chamada(KovaSim_SelecionaProtocolo, " 0 = 1"),
        chamada(KovaSim_LimpaDisplay, " 0 = 1"),
        chamada(KovaSim_EscreveDisplay, " 0 \"Ol\xE1! Tecle e confirme com ENTER.\" = 1"),
        chamada(KovaSim_PosicionaCursor, " 0 2 0 = 1"),
        chamada(KovaSim_EscreveDisplay, " 0 \"1\" = 1"),
        chamada(KovaSim_EscreveDisplay, " 0 \"2\" = 1"),
        chamada(KovaSim_EscreveDisplay, " 0 \"A\" = 1"),
        chamada(KovaSim_LeituraCodigoBarras, " 0 = 1"),
        chamada(KovaSim_FechaComunicacao, " = 1"),
    };
    EXPECT_EQ(chamadas, esperadas);
    EXPECT_EQ(bytesLidos, std::string("12A") + kCr + caso.resposta);
    EXPECT_EQ(leiturasVazias, 3);
  }
}

// A click on one of the panel's buttons, as the button itself reports it.
void Clica(HWND painel, int id) {
  SendMessageW(painel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(painel, id)));
}

TEST_F(ExemploConsole, PanelOnItsOwnThreadAnswersWhileTheExampleWaits) {
  SetEnvironmentVariableW(kova::painel::kVariavelAmbiente, L"1");
  HWND painel = nullptr;
  roteiro = {
      [&painel] {
        // Up since the example's first call, on a thread that is neither
        // the example's nor a window's of the example.
        painel = sim::PainelDoProcesso();
        ASSERT_NE(painel, nullptr);
        EXPECT_TRUE(IsWindowVisible(painel));
        EXPECT_NE(GetWindowThreadProcessId(painel, nullptr), GetCurrentThreadId());
        EXPECT_EQ(GetWindow(painel, GW_OWNER), nullptr);
        DWORD_PTR resposta = 0;
        EXPECT_NE(SendMessageTimeoutW(painel, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &resposta), 0u);
        SendMessageW(painel, WM_TIMER, kova::painel::kAtualiza, 0);
        EXPECT_EQ(win::TextoDaJanela(GetDlgItem(painel, kova::painel::kDisplay)).substr(0, 5), L"Olá! ");
        // Its keypad answers on its own thread.
        for (int tecla : {int{'7'}, int{'B'}, 13}) Clica(painel, kova::painel::kTecla + tecla);
      },
      [&painel] {
        SendMessageW(painel, WM_TIMER, kova::painel::kAtualiza, 0);
        EXPECT_EQ(win::TextoDaJanela(GetDlgItem(painel, kova::painel::kEstadoLeitor)), L"Leitor armado");
        Clica(painel, kova::painel::kLer);
      },
  };
  const Execucao execucao = Executa();
  EXPECT_EQ(execucao.resultado, 0);
  EXPECT_NE(execucao.saida.find("> 7B\n"), std::string::npos) << execucao.saida;
  EXPECT_NE(execucao.saida.find("C\xF3" "digo lido: 7891234567895\n"), std::string::npos) << execucao.saida;
  EXPECT_TRUE(IsWindow(painel)) << "the panel stays until the process ends";
}

// The example's own program, a process of its own beside the virtual
// terminal, driven only through its panel as an operator would: it prints
// what it read and ends with exit code 0 while the panel is open.
TEST(ExemploConsoleProcesso, WithThePanelUpEndsWithExitCodeZero) {
  constexpr DWORD kPrazo = 20000;  // ms: a few Wine process starts at most

  const std::wstring pasta = teste::PastaDosTestes();
  std::wstring linhaDeComando = L"\"" + pasta + L"ExemploConsole.exe\"";

  SECURITY_ATTRIBUTES herdavel{sizeof herdavel, nullptr, TRUE};
  HANDLE leitura = nullptr;
  HANDLE escrita = nullptr;
  ASSERT_TRUE(CreatePipe(&leitura, &escrita, &herdavel, 1 << 16));
  SetHandleInformation(leitura, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  inicio.dwFlags = STARTF_USESTDHANDLES;
  inicio.hStdOutput = escrita;
  inicio.hStdError = escrita;
  inicio.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION processo{};
  SetEnvironmentVariableW(kova::painel::kVariavelAmbiente, L"1");
  ASSERT_TRUE(CreateProcessW(nullptr, linhaDeComando.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                             pasta.c_str(), &inicio, &processo));
  CloseHandle(escrita);
  CloseHandle(processo.hThread);

  // The panel, once the example has made its first call.
  HWND painel = nullptr;
  const ULONGLONG limite = GetTickCount64() + kPrazo;
  while (painel == nullptr && GetTickCount64() < limite &&
         WaitForSingleObject(processo.hProcess, 50) == WAIT_TIMEOUT)
    painel = sim::PainelDoProcesso(processo.dwProcessId);
  ASSERT_NE(painel, nullptr) << "no panel in the example's process";

  for (int tecla : {int{'4'}, int{'2'}, 13}) Clica(painel, kova::painel::kTecla + tecla);
  // The reader answers once the example has armed it; until then a scan
  // finds it unarmed and does nothing.
  while (GetTickCount64() < limite && WaitForSingleObject(processo.hProcess, 50) == WAIT_TIMEOUT)
    Clica(painel, kova::painel::kLer);

  ASSERT_EQ(WaitForSingleObject(processo.hProcess, 0), WAIT_OBJECT_0) << "the example did not end";
  DWORD codigo = 1;
  GetExitCodeProcess(processo.hProcess, &codigo);
  CloseHandle(processo.hProcess);
  EXPECT_EQ(codigo, 0u);

  std::string saida;
  char bloco[512];
  for (DWORD lidos = 0; ReadFile(leitura, bloco, sizeof bloco, &lidos, nullptr) && lidos > 0;) saida.append(bloco, lidos);
  CloseHandle(leitura);
  std::erase(saida, '\r');  // the program's stdout is in text mode: its line ends are CR LF
  EXPECT_NE(saida.find("> 42\n"), std::string::npos) << saida;
  EXPECT_NE(saida.find("C\xF3" "digo lido: 7891234567895\n"), std::string::npos) << saida;
}

}  // namespace
