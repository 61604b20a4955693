// "Salvar…" on a panel of its own thread: the whole trace written as a
// recording, or a box naming the file that could not be written; the
// program's calls from its other threads answered meanwhile.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "ArquivoInteiro.h"
#include "ControlesPainel.h"
#include "Dialogos.h"
#include "FormatoPainel.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "LUMQSB32.h"
#include "Painel.h"
#include "PainelDoTeste.h"
#include "SimControl.h"
#include "Texto1252.h"

namespace {

namespace painel = kova::painel;
using teste::EscolheNoDialogo;
using teste::EsperaDialogo;
using teste::PainelPedidoNoAmbiente;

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

// The number of calls PainelComRastro leaves in the trace.
constexpr std::size_t kRastro = 2402;

// The panel the program's first call brings up on a thread of its own (the
// test thread drives the dialogs), and the program's calls in its trace: a
// text, calls without a read, then an idle run of 300 reads while the
// program waits for a key; the panel's view emptied, the trace whole.
// nullptr when no panel came up on a thread of its own.
HWND PainelComRastro() {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  Lumarq_KOVA_IniciaComunicacao();
  const HWND janela = sim::PainelDoProcesso();
  if (janela == nullptr || GetWindowThreadProcessId(janela, nullptr) == GetCurrentThreadId()) return nullptr;
  Lumarq_KOVA_EscreveDisplay(0, "a\tb\rc");
  for (int i = 0; i < 2100; ++i) Lumarq_KOVA_PosicionaCursor(i % 4, 1, i % 40);  // no read: no idle run
  for (int i = 0; i < 300; ++i) Lumarq_KOVA_LerBuffer(0);  // the program waits for a key
  const teste::PainelDeFora fora(janela);
  fora.Clica(painel::kLimpar);  // the view empty, the trace whole
  fora.Espera();
  return janela;
}

// Each thread's calls of `rastro` in their order in `gravacao`, with their
// times.
void ConfereCadaThread(const std::deque<kova::Chamada>& rastro, const kova::formato::Gravacao& gravacao) {
  std::map<std::uint32_t, std::vector<kova::Chamada>> chamadasPorThread;
  for (const kova::Chamada& chamada : rastro) chamadasPorThread[chamada.thread].push_back(chamada);
  const auto gravadasPorThread = PorThread(gravacao);
  ASSERT_EQ(gravadasPorThread.size(), 2u);
  EXPECT_EQ(chamadasPorThread[GetCurrentThreadId()].size(), kRastro);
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
}

// "Salvar…": a recording of every call of the trace when the file is
// chosen, not only those in view, with its time and thread, the program's
// idle run as one line. While the dialog is open the program's calls from
// its other threads answer at once.
TEST_F(PainelPedidoNoAmbiente, SalvarWritesTheWholeTraceAsARecordingWhileTheProgramsCallsAnswer) {
  const HWND janela = PainelComRastro();
  ASSERT_NE(janela, nullptr) << "no panel on a thread of its own";
  const teste::PainelDeFora fora(janela);
  const std::wstring caminho = teste::ArquivoTemporario(L"kova-chamadas");
  DeleteFileW(caminho.c_str());
  ASSERT_EQ(Rastro().size(), kRastro);

  const HWND salvar = fora.AbreDialogo(painel::kSalvar);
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
  ASSERT_EQ(rastro.size(), kRastro + ChamadasAoLado::kChamadas);
  EscolheNoDialogo(salvar, caminho);
  // Messages sent to the panel are answered inside the dialog's own loop
  // too: wait for the dialog to go first.
  teste::EsperaFechar(salvar);
  fora.Espera();
  const std::string gravado = teste::LeArquivo(caminho);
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
  ASSERT_NO_FATAL_FAILURE(ConfereCadaThread(rastro, gravacao));
  EXPECT_NE(gravado.find("\tEscreveDisplay\t0, \"a\\tb\\rc\"\t1\r\n"), std::string::npos);
  DeleteFileW(caminho.c_str());
}

// "Salvar…" onto a file held open by someone else: after the overwrite
// question, the box names the file; the trace and the file stay as they
// were. While the box is open the program's calls from its other threads
// answer at once.
TEST_F(PainelPedidoNoAmbiente, SalvarNamesTheFileItCouldNotWriteAndChangesNothing) {
  const HWND janela = PainelComRastro();
  ASSERT_NE(janela, nullptr) << "no panel on a thread of its own";
  const teste::PainelDeFora fora(janela);
  const std::wstring caminho = teste::ArquivoTemporario(L"kova-chamadas-ocupado");
  const std::string gravado = "KOVAGRAVA\tde outra sess\xE3o\r\n";
  ASSERT_TRUE(win::EscreveArquivoInteiro(caminho, gravado));
  const std::deque<kova::Chamada> rastro = Rastro();
  ASSERT_EQ(rastro.size(), kRastro);

  HANDLE ocupado = CreateFileW(caminho.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(ocupado, INVALID_HANDLE_VALUE);
  const HWND dialogo = fora.Escolhe(painel::kSalvar, caminho);
  HWND pergunta = EsperaDialogo(fora.Thread(), dialogo);
  ASSERT_NE(pergunta, nullptr);
  ASSERT_NE(GetDlgItem(pergunta, IDYES), nullptr) << "the dialog asks before it replaces a file";
  PostMessageW(pergunta, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
  const HWND caixa = fora.Caixa(pergunta, dialogo);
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
  const std::wstring texto = teste::TextoDaCaixa(caixa);
  EXPECT_NE(texto.find(L"Não foi possível gravar o arquivo"), std::wstring::npos) << texto;
  EXPECT_NE(texto.find(caminho), std::wstring::npos) << texto;
  fora.FechaCaixa(caixa);
  CloseHandle(ocupado);
  EXPECT_TRUE(teste::LeArquivo(caminho) == gravado) << "the file was changed";
  const std::deque<kova::Chamada> depois = Rastro();
  EXPECT_EQ(depois.size(), rastro.size() + ChamadasAoLado::kChamadas);
  EXPECT_EQ(Textos(depois), Textos(antesDaCaixaFechar));
  DeleteFileW(caminho.c_str());
}

}  // namespace
