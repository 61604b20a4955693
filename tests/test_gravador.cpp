// The recorder in front of the virtual terminal, which stands in for the
// maker's library under the original's name beside this executable: our
// program driven through its window, two threads at once, ten idle minutes of
// keypad reading; and, in programs started beside the recorder in folders of
// their own, each case where it cannot do its work.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <variant>
#include <vector>

#include "Ambiente.h"
#include "ArquivoInteiro.h"
#include "Formulario.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "LUMQSB32.h"
#include "Processo.h"

namespace {

namespace formato = kova::formato;
using teste::LeArquivo;

// This process's recording and boxes, named before the first library call.
const std::wstring kGravacao = teste::ArquivoTemporario(L"gravador-teste");
const std::wstring kAvisos = teste::ArquivoTemporario(L"gravador-avisos");
const bool kAmbiente = [] {
  DeleteFileW(kGravacao.c_str());
  DeleteFileW(kAvisos.c_str());
  SetEnvironmentVariableW(L"KOVAGRAVA_ARQUIVO", kGravacao.c_str());
  SetEnvironmentVariableW(L"KOVAGRAVA_AVISOS", kAvisos.c_str());
  return true;
}();

// The recording's text while the recorder writes it: the file holds zeroed
// room after it.
std::string TextoDaGravacao(const std::wstring& caminho) {
  std::string texto = LeArquivo(caminho);
  texto.resize(std::min(texto.size(), texto.find('\0')));
  return texto;
}

formato::Gravacao LeGravacao(const std::wstring& caminho) {
  auto lida = formato::LeGravacao(LeArquivo(caminho));
  if (auto* erro = std::get_if<formato::ErroDeLeitura>(&lida))
    ADD_FAILURE() << "line " << erro->linha << ": " << erro->mensagem;
  auto* gravacao = std::get_if<formato::Gravacao>(&lida);
  return gravacao != nullptr ? std::move(*gravacao) : formato::Gravacao{};
}

// A call as both the recording and the virtual terminal's trace know it.
using Chamada = std::tuple<std::vector<int>, std::string, int>;

// Each terminal's calls of each function in order, a repeated call counted
// out: what the replay matches a program's calls against. (Between threads
// on different terminals, the recording and the trace may order calls
// differently.)
using Funcao = std::pair<int, int>;  // function, terminal (-1 for none)

Funcao DoTerminal(int funcao, const int* argumentos, std::size_t numero) {
  return {funcao, numero > 0 && funcao > formato::NumeroDaFuncao("SelecionaProtocolo") ? argumentos[0] : -1};
}

std::map<Funcao, std::vector<Chamada>> PorFuncao(const std::vector<formato::Registro>& registros) {
  std::map<Funcao, std::vector<Chamada>> porFuncao;
  for (const auto& registro : registros)
    for (std::uint64_t i = 0; i < registro.repeticoes; ++i)
      porFuncao[DoTerminal(registro.funcao, registro.argumentos.data(), registro.argumentos.size())].emplace_back(
          std::vector<int>(registro.argumentos.begin(), registro.argumentos.end()), registro.texto, registro.resultado);
  return porFuncao;
}

std::map<Funcao, std::vector<Chamada>> PorFuncao(const std::vector<KovaSimChamada>& rastro) {
  std::map<Funcao, std::vector<Chamada>> porFuncao;
  for (const auto& chamada : rastro)
    porFuncao[DoTerminal(chamada.funcao, chamada.argumentos, static_cast<std::size_t>(chamada.numeroArgumentos))].emplace_back(
        std::vector<int>(chamada.argumentos, chamada.argumentos + chamada.numeroArgumentos),
        chamada.temTexto ? chamada.texto : "", chamada.resultado);
  return porFuncao;
}

// The calls recorded from now on: the virtual terminal's trace is emptied
// and the recording's lines so far counted. The test's thread ends any idle
// run of its own with a call that is no read (closing communication), so
// that every call is in the file when the test looks; that call is the last
// of the recording and of the trace.
class Trecho {
 public:
  Trecho() {
    Lumarq_KOVA_FechaComunicacao();
    sim::LimpaChamadas();
    inicio_ = LeGravacao(kGravacao).registros.size();
  }

  std::vector<formato::Registro> Registros() const {
    Lumarq_KOVA_FechaComunicacao();
    auto registros = LeGravacao(kGravacao).registros;
    registros.erase(registros.begin(), registros.begin() + static_cast<std::ptrdiff_t>(inicio_));
    return registros;
  }

 private:
  std::size_t inicio_ = 0;
};

// A session of every function, the terminal's part in it (a keypad read, a
// framed reply, a barcode, a refused serial byte) scripted on the virtual
// terminal only while `terminal` is set: in a replay, the recording plays it.
class GravadorComOPrograma : public Formulario {
 protected:
  void Sessao(bool terminal) {
    IniciaNoTerminal(0);
    Escreve(form().txtMensagem, L"Olá\t\"mundo\"\\");
    Clica(form().btnEscreveDisplay);
    Clica(form().btnLimpaDisplay);
    Escreve(form().txtLinha, L"2");
    Escreve(form().txtColuna, L"5");
    Clica(form().btnPosicionaCursor);
    Clica(form().btnStatus);
    TicksAteParar();

    Clica(form().btnLerTeclado);
    Ticks(3);
    if (terminal) sim::EnfileiraBytes(0, "12");
    Ticks(5);
    Clica(form().btnLerTeclado);

    Clica(form().btnLerLeitor);
    Ticks(3);
    if (terminal) sim::Leitura(0, "7891234567895");
    TicksAteParar();

    Escreve(form().txtTexto, L"AB");
    if (terminal) sim::RecusaSerial(2);
    Clica(form().btnEnviar);
    Clica(form().btnEncerraComunicacao);
  }

  // The calls as the program saw them, its idle polls left out (a read that
  // found nothing, and the empty text the program echoes on the display after
  // it): they stand for time, and a replay polls as often as it likes.
  static std::map<Funcao, std::vector<Chamada>> Conteudo(std::map<Funcao, std::vector<Chamada>> porFuncao) {
    for (auto& [funcao, chamadas] : porFuncao) {
      if (funcao.first == formato::kLerBuffer)
        std::erase_if(chamadas, [](const Chamada& chamada) { return std::get<2>(chamada) == 0; });
      if (funcao.first == formato::kEscreveDisplay)
        std::erase_if(chamadas, [](const Chamada& chamada) { return std::get<1>(chamada).empty(); });
    }
    return porFuncao;
  }
};

TEST_F(GravadorComOPrograma, EveryCallOfASessionThroughTheWindowIsRecordedWithItsResult) {
  Trecho trecho;
  Sessao(true);
  const auto registros = trecho.Registros();
  EXPECT_EQ(PorFuncao(registros), PorFuncao(sim::Chamadas()));
  std::set<int> funcoes;
  for (const auto& registro : registros) funcoes.insert(registro.funcao);
  EXPECT_EQ(funcoes.size(), 11u) << "every function of the library in the session";
  EXPECT_TRUE(LeArquivo(kAvisos).empty()) << LeArquivo(kAvisos);

  const auto gravacao = LeGravacao(kGravacao);
  EXPECT_EQ(gravacao.cabecalho.programa, "test_gravador.exe");
  EXPECT_NE(gravacao.cabecalho.biblioteca.find("LUMQSB32.original.dll"), std::string::npos);
  EXPECT_FALSE(gravacao.cabecalho.versaoBiblioteca.empty());
  EXPECT_FALSE(gravacao.cabecalho.oculta);
}

// Recorded through the recorder, then replayed by the virtual terminal behind
// it with the same clicks and no terminal at all: the same log, the same
// boxes, the same calls with the same answers, and a report with nothing
// strayed and nothing unused.
TEST_F(GravadorComOPrograma, ReplayedWithTheSameClicksTheProgramShowsAndCallsTheSame) {
  Trecho trecho;
  Sessao(true);
  const auto registros = trecho.Registros();
  const auto chamadas = Conteudo(PorFuncao(sim::Chamadas()));
  const std::string log = form().mmoMensagem->Text();
  const auto caixas = caixas_;
  ASSERT_FALSE(log.empty());

  std::string texto = formato::LinhaDoCabecalho(LeGravacao(kGravacao).cabecalho) + "\r\n";
  formato::AcrescentaLinhas(registros, texto);
  const std::wstring arquivo = teste::ArquivoTemporario(L"gravador-sessao");
  ASSERT_TRUE(win::EscreveArquivoInteiro(arquivo, texto));

  Clica(form().btnLimpar);
  caixas_.clear();
  sim::Reinicia();
  std::string erro;
  ASSERT_TRUE(sim::Reproduz(std::string(arquivo.begin(), arquivo.end()), 0, erro)) << erro;
  Sessao(false);
  Lumarq_KOVA_FechaComunicacao();  // the last call of the recorded part
  const std::string relatorio = sim::RelatorioReproducao();
  sim::EncerraReproducao();
  DeleteFileW(arquivo.c_str());

  EXPECT_EQ(form().mmoMensagem->Text(), log);
  EXPECT_EQ(caixas_, caixas);
  EXPECT_EQ(Conteudo(PorFuncao(sim::Chamadas())), chamadas);
  EXPECT_EQ(relatorio.rfind("Reprodu\xE7\xE3o sem desvios", 0), 0u) << relatorio;
  EXPECT_NE(relatorio.find("desviadas: 0 \xB7 n\xE3o usadas: 0"), std::string::npos) << relatorio;
}

// With the keypad read on and nothing typed, the program polls a hundred
// times a second: ten minutes of it, on the fake clock, are a few lines.
TEST_F(GravadorComOPrograma, TenIdleMinutesOfKeypadReadingAreAFewLines) {
  IniciaNoTerminal(0);
  Trecho trecho;
  Clica(form().btnIniciaComunicacao);
  Clica(form().btnLerTeclado);
  const std::size_t antes = TextoDaGravacao(kGravacao).size();
  constexpr int kTicks = 10 * 60 * 100;
  for (int i = 0; i < kTicks; ++i) {
    AvancaRelogio(10);
    Ticks(1);
  }
  Clica(form().btnLerTeclado);
  const auto registros = trecho.Registros();
  const std::size_t bytes = TextoDaGravacao(kGravacao).size() - antes;

  EXPECT_LT(bytes, 2048u);
  const auto porFuncao = PorFuncao(registros);
  EXPECT_EQ(porFuncao.at({formato::kLerBuffer, 0}).size(), static_cast<std::size_t>(kTicks));
  EXPECT_EQ(PorFuncao(registros), PorFuncao(sim::Chamadas()));
}

// A call as its line reads without its time and thread: function,
// arguments, result, and the count of a run.
std::string SemTempo(const formato::Registro& registro) {
  std::string linha = formato::LinhaDoRegistro(registro);
  linha.erase(0, linha.find('\t', linha.find('\t') + 1) + 1);  // the time and the thread
  if (registro.repeticoes > 1) linha.erase(linha.rfind('\t'));  // the duration
  return linha;
}

// Each call is in the file as it returns: an idle run's first read and the
// calls after it too, as plain lines at the end. A repeat of the cycle only
// counts; the run's lines take their counts when it ends.
TEST(Gravador, EachCallIsInTheFileAsItReturnsButTheRepeatsOfAnIdleCycle) {
  sim::Reinicia();
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_LimpaDisplay(0);
  const std::size_t antes = LeGravacao(kGravacao).registros.size();
  struct Passo {
    const char* nome;
    void (*chamada)();
    std::vector<std::string> linhas;  // the recording's lines from `antes` on, as SemTempo shows them
  };
  const std::string vazia = "LerBuffer\t0\t0x00";
  const std::string eco = "EscreveDisplay\t0, \"\"\t0";
  const Passo passos[] = {
      {"an empty read", [] { Lumarq_KOVA_LerBuffer(0); }, {vazia}},
      {"its echo", [] { Lumarq_KOVA_EscreveDisplay(0, ""); }, {vazia, eco}},
      {"the read again", [] { Lumarq_KOVA_LerBuffer(0); }, {vazia, eco}},
      {"the echo again", [] { Lumarq_KOVA_EscreveDisplay(0, ""); }, {vazia, eco}},
      {"a read that finds a byte",
       [] {
         sim::EnfileiraBytes(0, "7");
         Lumarq_KOVA_LerBuffer(0);
       },
       {vazia + "\t2", eco + "\t2", "LerBuffer\t0\t0x37"}},
  };
  for (const Passo& passo : passos) {
    passo.chamada();
    const auto registros = LeGravacao(kGravacao).registros;
    std::vector<std::string> linhas;
    for (std::size_t i = antes; i < registros.size(); ++i) linhas.push_back(SemTempo(registros[i]));
    EXPECT_EQ(linhas, passo.linhas) << passo.nome;
  }
}

// A program that polls four terminals in turn, an echo after each empty
// read: its idle polling is one run, a line for each call of the turn
// however long it lasts, and once the turn came round again the file holds
// still while the run only counts.
TEST(Gravador, PollingFourTerminalsIsOneRunOfALineForEachCallOfTheTurn) {
  sim::Reinicia();
  Lumarq_KOVA_IniciaComunicacao();
  Trecho trecho;
  constexpr int kTerminais = 4, kVoltas = 1000;
  const auto volta = [] {
    for (int terminal = 0; terminal < kTerminais; ++terminal) {
      Lumarq_KOVA_LerBuffer(terminal);
      Lumarq_KOVA_EscreveDisplay(terminal, "");
    }
  };
  volta();
  volta();
  const std::string depoisDeDuas = TextoDaGravacao(kGravacao);
  for (int i = 2; i < kVoltas; ++i) volta();
  EXPECT_EQ(TextoDaGravacao(kGravacao), depoisDeDuas);

  const auto registros = trecho.Registros();
  std::vector<std::string> linhas;
  for (const auto& registro : registros) linhas.push_back(SemTempo(registro));
  std::vector<std::string> esperadas;
  for (int terminal = 0; terminal < kTerminais; ++terminal) {
    esperadas.push_back("LerBuffer\t" + std::to_string(terminal) + "\t0x00\t" + std::to_string(kVoltas));
    esperadas.push_back("EscreveDisplay\t" + std::to_string(terminal) + ", \"\"\t0\t" + std::to_string(kVoltas));
  }
  esperadas.push_back("FechaComunicacao\t\t1");
  EXPECT_EQ(linhas, esperadas);
  EXPECT_EQ(PorFuncao(registros), PorFuncao(sim::Chamadas()));
}

// A display text that is no text at all (a null pointer) is recorded as
// such, apart from an empty one.
TEST(Gravador, ANullDisplayTextIsRecordedApartFromAnEmptyOne) {
  sim::Reinicia();
  Lumarq_KOVA_IniciaComunicacao();
  Trecho trecho;
  Lumarq_KOVA_EscreveDisplay(0, nullptr);
  Lumarq_KOVA_EscreveDisplay(0, "");
  const auto registros = trecho.Registros();
  ASSERT_EQ(registros.size(), 3u);
  EXPECT_EQ(SemTempo(registros[0]), "EscreveDisplay\t0, NULL\t0");
  EXPECT_EQ(SemTempo(registros[1]), "EscreveDisplay\t0, \"\"\t0");
  EXPECT_TRUE(registros[0].textoNulo);
  EXPECT_FALSE(registros[1].textoNulo);
}

// Two threads calling through the recorder at once: every call in the file,
// each line whole (the file reads back), each thread's calls in its order.
TEST(Gravador, TwoThreadsAtOnceHaveEveryCallRecordedOnWholeLines) {
  sim::Reinicia();
  Lumarq_KOVA_IniciaComunicacao();
  Trecho trecho;
  Lumarq_KOVA_IniciaComunicacao();
  constexpr int kVoltas = 2000;
  auto trabalho = [](int terminal) {
    for (int i = 0; i < kVoltas; ++i) {
      Lumarq_KOVA_PosicionaCursor(terminal, 1, i % 40);
      Lumarq_KOVA_LerBuffer(terminal);
      Lumarq_KOVA_LerBuffer(terminal);
      Lumarq_KOVA_EscreveDisplay(terminal, "\t\"x\"\r\n");
    }
    Lumarq_KOVA_LimpaDisplay(terminal);  // ends the thread's idle run, if any
  };
  std::thread primeira(trabalho, 1);
  std::thread segunda(trabalho, 2);
  primeira.join();
  segunda.join();

  const auto registros = trecho.Registros();
  std::map<int, std::vector<int>> colunas;  // each terminal's cursor columns, in order
  std::set<std::uint32_t> threads;
  for (const auto& registro : registros) {
    if (registro.funcao == formato::NumeroDaFuncao("PosicionaCursor")) colunas[registro.argumentos[0]].push_back(registro.argumentos[2]);
    threads.insert(registro.thread);
  }
  for (int terminal : {1, 2}) {
    ASSERT_EQ(colunas[terminal].size(), static_cast<std::size_t>(kVoltas)) << "terminal " << terminal;
    for (int i = 0; i < kVoltas; ++i) ASSERT_EQ(colunas[terminal][i], i % 40) << "terminal " << terminal;
  }
  EXPECT_EQ(threads.size(), 3u) << "each thread and the test's own";
  EXPECT_EQ(PorFuncao(registros), PorFuncao(sim::Chamadas()));
}

// ---------------------------------------------------------------------------
// A program started beside the recorder and the virtual terminal, calling
// each function once: where its recording goes by default, and what a hidden
// recording holds.

// Runs the program in `pasta`, below this executable's folder, with the
// recorder's variables given (an empty one unset) and this process's put
// back afterwards; its exit code.
DWORD ChamaAoLado(const std::wstring& pasta, const std::wstring& arquivo, const std::wstring& biblioteca = L"",
                  const wchar_t* oculta = nullptr, const std::wstring& avisos = kAvisos,
                  const std::wstring& argumentos = L"", const wchar_t* programa = L"ChamaBiblioteca.exe") {
  auto define = [](const wchar_t* nome, const std::wstring& valor) {
    SetEnvironmentVariableW(nome, valor.empty() ? nullptr : valor.c_str());
  };
  define(L"KOVAGRAVA_ARQUIVO", arquivo);
  define(L"KOVAGRAVA_BIBLIOTECA", biblioteca);
  define(L"KOVAGRAVA_AVISOS", avisos);
  SetEnvironmentVariableW(L"KOVAGRAVA_OCULTA", oculta);
  DWORD codigo = STILL_ACTIVE;
  {
    teste::Processo processo(teste::PastaDosTestes() + pasta + programa, argumentos);
    if (processo.Iniciou()) codigo = processo.CodigoDeSaida();
  }
  define(L"KOVAGRAVA_ARQUIVO", kGravacao);
  define(L"KOVAGRAVA_BIBLIOTECA", L"");
  define(L"KOVAGRAVA_AVISOS", kAvisos);
  SetEnvironmentVariableW(L"KOVAGRAVA_OCULTA", nullptr);
  return codigo;
}

// The files beside this executable whose names match `padrao` ("*" for any
// part), each deleted when `apaga`.
std::vector<std::wstring> Arquivos(const std::wstring& padrao, bool apaga = false) {
  std::vector<std::wstring> nomes;
  WIN32_FIND_DATAW dados;
  const HANDLE busca = FindFirstFileW((teste::PastaDosTestes() + padrao).c_str(), &dados);
  if (busca == INVALID_HANDLE_VALUE) return nomes;
  do nomes.push_back(dados.cFileName);
  while (FindNextFileW(busca, &dados));
  FindClose(busca);
  if (apaga)
    for (const auto& nome : nomes) DeleteFileW((teste::PastaDosTestes() + nome).c_str());
  return nomes;
}

TEST(GravadorNoAmbiente, WithoutAFileNamedTheRecordingIsANewFileNamedForTheProgramBesideTheRecorder) {
  const std::wstring padrao = L"ChamaBiblioteca-*.gravacao.txt";
  Arquivos(padrao, true);
  EXPECT_EQ(ChamaAoLado(L"", L""), 10u);
  const auto nomes = Arquivos(padrao);
  ASSERT_EQ(nomes.size(), 1u);
  const std::wstring caminho = teste::PastaDosTestes() + nomes[0];
  EXPECT_EQ(nomes[0].size(), std::wstring(L"ChamaBiblioteca-20261216-184000.gravacao.txt").size()) << nomes[0];
  const auto gravacao = LeGravacao(caminho);
  EXPECT_EQ(gravacao.cabecalho.programa, "ChamaBiblioteca.exe");
  EXPECT_EQ(gravacao.registros.size(), 11u);
  const std::string texto = LeArquivo(caminho);
  EXPECT_EQ(texto.find('\0'), std::string::npos) << "the file is cut to its text as the program ends";
  EXPECT_TRUE(texto.ends_with("\tFechaComunicacao\t\t1\r\n"));
  DeleteFileW(caminho.c_str());
}

// A program whose writes the system would redirect (its token virtualised,
// as an old 32-bit program's without a manifest: here a test's word for it)
// gets its recording, and the notices of a recorder that finds no real
// library, in %LOCALAPPDATA%\KovaGrava\, never beside the recorder, where
// the file would land in the user's VirtualStore.
TEST(GravadorNoAmbiente, AProgramWhoseWritesTheSystemRedirectsRecordsInTheUsersOwnFolder) {
  const std::wstring local = teste::ArquivoTemporario(L"gravador-appdata-local", L"");
  const std::wstring pasta = local + L"\\KovaGrava\\";
  struct Caso {
    const char* nome;
    const wchar_t* pastaDoPrograma;  // below this executable's folder
    const wchar_t* arquivos;         // what is written, by name
    DWORD codigo;
  };
  const Caso casos[] = {
      {"the recording", L"", L"ChamaBiblioteca-*.gravacao.txt", 10},
      {"the notice of a recorder without a real library", L"sem\\", L"ChamaBiblioteca-*.avisos.txt", 0},
  };
  CreateDirectoryW(local.c_str(), nullptr);
  const std::wstring localDoUsuario = win::Variavel(L"LOCALAPPDATA");
  SetEnvironmentVariableW(L"LOCALAPPDATA", local.c_str());
  SetEnvironmentVariableW(L"KOVA_TESTE_VIRTUALIZADA", L"1");
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto antes = Arquivos(caso.pastaDoPrograma + std::wstring(caso.arquivos));
    EXPECT_EQ(ChamaAoLado(caso.pastaDoPrograma, L"", L"", nullptr, L""), caso.codigo);
    EXPECT_EQ(Arquivos(caso.pastaDoPrograma + std::wstring(caso.arquivos)), antes)
        << "nothing beside the recorder";
    WIN32_FIND_DATAW dados;
    const HANDLE busca = FindFirstFileW((pasta + caso.arquivos).c_str(), &dados);
    ASSERT_NE(busca, INVALID_HANDLE_VALUE) << "in the user's folder";
    FindClose(busca);
    const std::string texto = LeArquivo(pasta + dados.cFileName);
    EXPECT_NE(texto.find(caso.codigo != 0 ? "\tFechaComunicacao\t\t1\r\n" : "n\xC3\xA3o encontrou a biblioteca"),
              std::string::npos)
        << texto;
    DeleteFileW((pasta + dados.cFileName).c_str());
  }
  SetEnvironmentVariableW(L"KOVA_TESTE_VIRTUALIZADA", nullptr);
  SetEnvironmentVariableW(L"LOCALAPPDATA", localDoUsuario.empty() ? nullptr : localDoUsuario.c_str());
  RemoveDirectoryW(pasta.c_str());
  RemoveDirectoryW(local.c_str());
}

// A program that loads the recorder itself and frees it, twice: each unload
// closes the recording, cut to its text, and frees the real library (the
// program checks both); the second load goes on with the same recording,
// its times after the first's.
TEST(GravadorNoAmbiente, LoadedAgainAfterAnUnloadTheRecorderGoesOnWithTheSameRecording) {
  const std::wstring padrao = L"RecarregaGravador-*.gravacao.txt";
  Arquivos(padrao, true);
  EXPECT_EQ(ChamaAoLado(L"", L"", L"", nullptr, kAvisos, L"", L"RecarregaGravador.exe"), 0u);
  const auto nomes = Arquivos(padrao);
  ASSERT_EQ(nomes.size(), 1u);
  const std::wstring caminho = teste::PastaDosTestes() + nomes[0];
  const auto registros = LeGravacao(caminho).registros;
  std::vector<std::string> linhas;
  for (const auto& registro : registros) linhas.push_back(SemTempo(registro));
  EXPECT_EQ(linhas, (std::vector<std::string>{"IniciaComunicacao\t\t1", "LimpaDisplay\t1\t1", "LerBuffer\t1\t0x00\t3",
                                              "IniciaComunicacao\t\t1", "LimpaDisplay\t2\t1", "LerBuffer\t2\t0x00\t3"}));
  for (std::size_t i = 1; i < registros.size(); ++i)
    EXPECT_GE(registros[i].milissegundos, registros[i - 1].milissegundos + registros[i - 1].duracao) << i;
  EXPECT_EQ(LeArquivo(caminho).find('\0'), std::string::npos);
  DeleteFileW(caminho.c_str());
}

// A program that dies idle in its loop: every call it made is in its
// recording, the idle run's read as a plain line; only the run's count is
// lost. The file keeps the zeroed room after the text, which reads as the
// recording's end.
TEST(GravadorNoAmbiente, AProgramThatDiesLosesOnlyTheCountOfItsIdleRun) {
  const std::wstring caminho = teste::ArquivoTemporario(L"gravador-morre");
  EXPECT_EQ(ChamaAoLado(L"", caminho, L"", nullptr, kAvisos, L"morre"), 77u);
  const auto gravacao = LeGravacao(caminho);
  ASSERT_EQ(gravacao.registros.size(), 12u);
  EXPECT_EQ(SemTempo(gravacao.registros[10]), "FechaComunicacao\t\t1");
  EXPECT_EQ(SemTempo(gravacao.registros[11]), "LerBuffer\t0\t0x00");
  EXPECT_NE(LeArquivo(caminho).find('\0'), std::string::npos) << "nobody cut the file";
  DeleteFileW(caminho.c_str());
}

TEST(GravadorNoAmbiente, AHiddenRecordingHoldsPlaceholdersForTheDisplayTextAndTheSerialByte) {
  const std::wstring caminho = teste::ArquivoTemporario(L"gravador-oculta");
  EXPECT_EQ(ChamaAoLado(L"", caminho, L"", L"Sim"), 10u);
  const auto gravacao = LeGravacao(caminho);
  EXPECT_TRUE(gravacao.cabecalho.oculta);
  std::vector<std::string> textos;
  for (const auto& registro : gravacao.registros)
    if (registro.temTexto) textos.push_back(registro.texto);
  EXPECT_EQ(textos, std::vector<std::string>{"XXX"});  // "Ola"
  std::vector<int> serial;
  for (const auto& registro : gravacao.registros)
    if (registro.funcao == formato::kEnviaSerial) serial.push_back(registro.argumentos[1]);
  EXPECT_EQ(serial, std::vector<int>{'X'});  // 'A'
  EXPECT_EQ(LeArquivo(caminho).find('\0'), std::string::npos);
  DeleteFileW(caminho.c_str());
}

// A recorder loading its real library once marked it in the whole process's
// environment, which a program started meanwhile inherited: that program's
// own recorder then refused to load, and the program could not start. The
// mark is no longer in the environment, nor read from it.
TEST(GravadorNoAmbiente, AProgramStartedWhileARecorderLoadsItsRealLibraryStartsAndRecords) {
  const std::wstring caminho = teste::ArquivoTemporario(L"gravador-carregando");
  SetEnvironmentVariableW(L"KOVAGRAVA_CARREGANDO", L"1");
  EXPECT_EQ(ChamaAoLado(L"", caminho), 10u);
  SetEnvironmentVariableW(L"KOVAGRAVA_CARREGANDO", nullptr);
  EXPECT_EQ(LeGravacao(caminho).registros.size(), 11u);
  DeleteFileW(caminho.c_str());
}

// The recorder once marked its loading of the real library with an event
// named for the process and the loading thread: another process of the
// session that made an event of that name first (here, this test, for a
// program it started suspended) made the recorder refuse to load, and the
// program could not start. The mark is no longer a named object.
TEST(GravadorNoAmbiente, AnEventMadeByAnotherProcessUnderTheMarksOldNameDoesNotKeepTheProgramFromStarting) {
  const std::wstring caminho = teste::ArquivoTemporario(L"gravador-marca-antiga");
  SetEnvironmentVariableW(L"KOVAGRAVA_ARQUIVO", caminho.c_str());
  std::wstring linha = L"\"" + teste::PastaDosTestes() + L"ChamaBiblioteca.exe\"";
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &inicio, &info));
  const std::wstring antigo = L"Local\\KovaGravaCarregando-" + std::to_wstring(info.dwProcessId) + L"-" +
                              std::to_wstring(info.dwThreadId);
  const HANDLE marca = CreateEventW(nullptr, TRUE, FALSE, antigo.c_str());
  EXPECT_NE(marca, nullptr);
  ResumeThread(info.hThread);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, teste::kEsperaProcesso), WAIT_OBJECT_0);
  DWORD codigo = STILL_ACTIVE;
  GetExitCodeProcess(info.hProcess, &codigo);
  EXPECT_EQ(codigo, 10u) << "the program started and made its calls";
  EXPECT_EQ(WaitForSingleObject(marca, 0), WAIT_TIMEOUT) << "nobody looked for the old mark";
  CloseHandle(marca);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  SetEnvironmentVariableW(L"KOVAGRAVA_ARQUIVO", kGravacao.c_str());
  EXPECT_EQ(LeGravacao(caminho).registros.size(), 11u);
  DeleteFileW(caminho.c_str());
}

// KOVAGRAVA_OCULTA takes the usual ways of saying yes.
TEST(GravadorNoAmbiente, HidingIsTurnedOnByAnyUsualYes) {
  const std::pair<const wchar_t*, bool> casos[] = {
      {L"1", true},   {L"sim", true},  {L"S", true},   {L"Verdadeiro", true}, {L"TRUE", true}, {L"yes", true},
      {L"y", true},   {L"On", true},   {L"0", false},  {L"não", false},       {L"", false},    {L"false", false},
      {L"11", false}, {L"sim ", false}};
  for (const auto& [valor, ligada] : casos) {
    SetEnvironmentVariableW(L"KOVAGRAVA_TESTE_LIGADA", valor);
    EXPECT_EQ(win::VariavelLigada(L"KOVAGRAVA_TESTE_LIGADA"), ligada) << testing::PrintToString(std::wstring(valor));
  }
  SetEnvironmentVariableW(L"KOVAGRAVA_TESTE_LIGADA", nullptr);
  EXPECT_FALSE(win::VariavelLigada(L"KOVAGRAVA_TESTE_LIGADA"));
}

// ---------------------------------------------------------------------------
// The recorder where it cannot do its work: a program beside it, in a folder
// of its own, calls each function once.

struct CasoRuim {
  const wchar_t* nome;
  const wchar_t* pasta;          // below this executable's folder
  std::wstring biblioteca;       // KOVAGRAVA_BIBLIOTECA; empty: unset
  std::wstring arquivo;          // KOVAGRAVA_ARQUIVO; empty: one of the test's
  std::vector<std::wstring> aviso;  // what the one box says
  DWORD diferentesDeZero;        // calls that gave something other than 0
};

TEST(GravadorFalhas, EachBadCaseGivesItsBoxOnceAndTheProgramGoesOn) {
  const std::wstring pasta = teste::PastaDosTestes();
  const std::wstring semPasta = pasta + L"nao-existe\\gravacao.txt";
  const CasoRuim casos[] = {
      {L"no real library", L"sem\\", L"", L"",
       {L"não encontrou a biblioteca do terminal", pasta + L"sem\\LUMQSB32.original.dll", L"devolve 0"}, 0},
      {L"a real library that lacks a function", L"incompleta\\", L"", L"",
       {pasta + L"incompleta\\LUMQSB32.original.dll", L"não tem estas funções", L"Lumarq_KOVA_", L"devolve 0"}, 0},
      {L"the real library's path is the recorder's own", L"sem\\", pasta + L"sem\\LUMQSB32.DLL", L"",
       {pasta + L"sem\\LUMQSB32.DLL", L"leva de volta ao gravador", L"devolve 0"}, 0},
      {L"the real library is another copy of the recorder", L"copia\\", L"", L"",
       {pasta + L"copia\\LUMQSB32.original.dll", L"leva de volta ao gravador", L"devolve 0"}, 0},
      {L"a recording that cannot be written", L"", L"", semPasta,
       {semPasta, L"não pode escrever a gravação", L"sem gravação"}, 10},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(caso.nome)));
    const std::wstring avisos = teste::ArquivoTemporario(L"gravador-avisos-filho");
    const std::wstring gravacao = caso.arquivo.empty() ? teste::ArquivoTemporario(L"gravador-filho") : caso.arquivo;
    DeleteFileW(avisos.c_str());
    DeleteFileW(gravacao.c_str());
    const DWORD codigo = ChamaAoLado(caso.pasta, gravacao, caso.biblioteca, nullptr, avisos);
    EXPECT_EQ(codigo, caso.diferentesDeZero);
    const std::string texto = LeArquivo(avisos);
    std::wstring lido(texto.size(), L'\0');
    lido.resize(MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), lido.data(),
                                    static_cast<int>(lido.size())));
    EXPECT_EQ(std::count(lido.begin(), lido.end(), L'\n'), 1) << "one box: " << testing::PrintToString(lido);
    for (const auto& parte : caso.aviso) EXPECT_NE(lido.find(parte), std::wstring::npos) << testing::PrintToString(parte);
    DeleteFileW(avisos.c_str());
    DeleteFileW(gravacao.c_str());
  }
}

// No notice holds up a call. Beside a recorder that finds no real library,
// with nobody to close a box, the program's calls are each answered 0 at
// once and it ends; the notice, not read to the end, goes into the file
// beside its recording, once.
TEST(GravadorFalhas, ANoticeNeverHoldsUpACallAndWhatIsNotSeenGoesBesideTheRecording) {
  const std::wstring gravacao = teste::ArquivoTemporario(L"gravador-sem-caixa");
  const std::wstring avisos = teste::ArquivoTemporario(L"gravador-sem-caixa", L".avisos.txt");
  DeleteFileW(avisos.c_str());
  EXPECT_EQ(ChamaAoLado(L"sem\\", gravacao, L"", nullptr, L""), 0u);
  const std::string texto = LeArquivo(avisos);
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 1) << texto;
  EXPECT_NE(texto.find("n\xC3\xA3o encontrou a biblioteca do terminal"), std::string::npos) << texto;
  DeleteFileW(avisos.c_str());
  DeleteFileW(gravacao.c_str());
}

}  // namespace
