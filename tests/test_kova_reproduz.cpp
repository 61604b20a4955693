// KovaReproduz.exe from outside, as a shop's CI calls it: the console example
// run against recordings of its session beside our virtual terminal; the exit
// code says whether it matched (0), strayed (1), or could not be replayed (2).
// And the whole way round: the example run through the recorder in front of
// the virtual terminal (under the original's name), the terminal's bytes
// scripted by a replay of a written session, and the recorder's recording
// replayed by KovaReproduz. And KovaReproduz's end however the program ends
// (small programs of tests/support: one stuck waiting for a byte, one that
// crashes, a launcher), and its refusal of another LUMQSB32.DLL. And
// programs of the shapes integrators write: test_kova_reproduz_programas.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "EstruturaJUnit.h"
#include "Gravacao.h"
#include "ComKovaReproduz.h"
#include "Gravacoes.h"
#include "KovaSim.h"
#include "OutraBiblioteca.h"
#include "Processo.h"
#include "Reproducao.h"
#include "Xml.h"

namespace {

namespace formato = kova::formato;
using teste::GravaPeloGravador;
using teste::LeArquivo;
using teste::Linha;
using teste::PastaDoGravador;
using teste::Programa;
using teste::ReproduzPrograma;
using teste::Resultado;
using teste::Variavel;

std::vector<formato::Registro> Registros(const char* saudacao) { return teste::SessaoDoExemplo(saudacao); }
std::string Sessao(const char* saudacao) { return teste::TextoDaSessaoDoExemplo(saudacao); }
constexpr char kSaudacao[] = "Ol\xE1! Tecle e confirme com ENTER.";

DWORD Reproduz(const std::string& gravacao, const std::wstring& argumentos) {
  const std::wstring arquivo = teste::ArquivoTemporario(L"kova-reproduz", L".kova");
  std::ofstream(std::filesystem::path(arquivo), std::ios::binary) << gravacao;
  teste::Processo processo(teste::PastaDosTestes() + L"KovaReproduz.exe",
                           argumentos + L" \"" + arquivo + L"\" \"" + teste::PastaDosTestes() + L"ExemploConsole.exe\"");
  EXPECT_TRUE(processo.Iniciou());
  const DWORD codigo = processo.CodigoDeSaida();
  DeleteFileW(arquivo.c_str());
  return codigo;
}

TEST(KovaReproduz, TheExitCodeSaysWhetherTheProgramMatchedTheRecording) {
  struct Caso {
    const char* nome;
    std::string gravacao;
    std::wstring argumentos;
    DWORD codigo;
  };
  std::string cortada = Sessao(kSaudacao);
  cortada.resize(cortada.size() - 20);
  std::string nova = Sessao(kSaudacao);
  const std::string versao = "\t" + std::to_string(formato::kVersao) + "\t";
  nova.replace(nova.find(versao), versao.size(), "\t" + std::to_string(formato::kVersao + 1) + "\t");
  const Caso casos[] = {
      {"at recorded speed", Sessao(kSaudacao), L"", 0},
      {"at once", Sessao(kSaudacao), L"--velocidade imediata", 0},
      {"another greeting recorded", Sessao("Bom dia!"), L"--velocidade imediata", 1},
      {"a line cut short", cortada, L"", 2},
      {"a newer version", nova, L"", 2},
      {"a speed that is no number", Sessao(kSaudacao), L"--velocidade depressa", 2},
      {"an empty speed", Sessao(kSaudacao), L"--velocidade \"\"", 2},
      {"a limit that is no number", Sessao(kSaudacao), L"--limite depressa", 2},
      {"a limit of no time", Sessao(kSaudacao), L"--limite 0", 2},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(Reproduz(caso.gravacao, caso.argumentos), caso.codigo);
  }
}

// Without a recording and a program: the usage, ending with what each exit
// code means, and exit code 2.
TEST(KovaReproduz, WithoutAProgramItTellsItsUsageAndWhatEachExitCodeMeans) {
  const std::wstring erros = teste::ArquivoTemporario(L"kova-reproduz-uso", L".txt");
  {
    teste::Processo reproduz(teste::PastaDosTestes() + L"KovaReproduz.exe", L"", L"", erros);
    ASSERT_TRUE(reproduz.Iniciou());
    EXPECT_EQ(reproduz.CodigoDeSaida(), 2u);
  }
  const std::string uso = LeArquivo(erros);
  DeleteFileW(erros.c_str());
  EXPECT_EQ(uso.rfind("Uso: KovaReproduz [--velocidade N|imediata]", 0), 0u) << uso;
  EXPECT_TRUE(uso.ends_with(
      "\r\nSai com 0 quando o programa fez o gravado (ou cumpriu o roteiro), 1 quando desviou\r\n"
      "(o relat\xF3rio mostra onde; a primeira expectativa n\xE3o cumprida), falhou ou passou do limite,\r\n"
      "2 quando a grava\xE7\xE3o, o roteiro ou o programa n\xE3o puderam ser usados.\r\n"))
      << uso;
}

// One test case for the recording, failing with the first divergence.
TEST(KovaReproduz, TheJUnitFileHasOneCaseForTheRecordingFailingWithTheFirstDivergence) {
  const std::wstring junit = teste::ArquivoTemporario(L"kova-reproduz-junit", L".xml");
  for (const auto& [saudacao, falha] : {std::pair{kSaudacao, false}, std::pair{"Bom dia!", true}}) {
    SCOPED_TRACE(saudacao);
    EXPECT_EQ(Reproduz(Sessao(saudacao), L"--velocidade imediata --junit \"" + junit + L"\""), falha ? 1u : 0u);
    const std::string xml = LeArquivo(junit);
    std::string erro;
    const auto raiz = teste::LeXml(xml, &erro);
    ASSERT_TRUE(raiz) << erro << "\n" << xml;
    EXPECT_EQ(teste::FaltasDoJUnit(*raiz), "") << xml;
    ASSERT_EQ(raiz->filhos.size(), 1u);
    ASSERT_EQ(raiz->filhos[0].filhos.size(), 1u) << xml;
    const teste::ElementoXml& caso = raiz->filhos[0].filhos[0];
    EXPECT_EQ(caso.atributos.at("name").rfind("kova-reproduz-", 0), 0u) << xml;
    ASSERT_EQ(caso.filhos.size(), falha ? 1u : 0u) << xml;
    if (!falha) continue;
    EXPECT_EQ(caso.filhos[0].atributos.at("message").rfind("Primeiro desvio, na chamada n\xC2\xBA 4 do programa", 0), 0u) << xml;
    EXPECT_NE(caso.filhos[0].texto.find("Veio:    EscreveDisplay(0, \"Ol\xC3\xA1! Tecle"), std::string::npos) << xml;
  }
  DeleteFileW(junit.c_str());
}

// A speed the environment holds from elsewhere is not the run's: without
// --velocidade the recording replays as recorded.
TEST(KovaReproduz, AnInheritedSpeedDoesNotApply) {
  const Variavel velocidade(L"KOVASIM_VELOCIDADE", L"depressa");
  EXPECT_EQ(Reproduz(Sessao(kSaudacao), L""), 0u);
}

// The example's session through the recorder: its key, its ENTER and its
// code.
std::string GravaPeloGravador(const PastaDoGravador& pasta, bool oculta = false) {
  return GravaPeloGravador(pasta, Sessao(kSaudacao), L"ExemploConsole.exe", L"", oculta);
}

TEST(KovaReproduz, ARecordingMadeThroughTheRecorderReplaysAndTellsWhereTheProgramStrays) {
  const PastaDoGravador pasta;
  const std::string gravacao = GravaPeloGravador(pasta);

  // Every call of the session is recorded with its result, the empty reads
  // between them aside.
  const auto lida = formato::LeGravacao(gravacao);
  ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << gravacao;
  const formato::Gravacao& gravada = std::get<formato::Gravacao>(lida);
  EXPECT_EQ(gravada.cabecalho.programa, "ExemploConsole.exe");
  std::vector<formato::Registro> feitas;
  for (const formato::Registro& registro : gravada.registros) {
    if (registro.funcao == formato::kLerBuffer && registro.resultado == 0) continue;
    feitas.push_back(registro);
  }
  const std::vector<formato::Registro> roteiro = Registros(kSaudacao);
  ASSERT_EQ(feitas.size(), roteiro.size()) << gravacao;
  for (std::size_t i = 0; i < roteiro.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i + 1));
    EXPECT_EQ(feitas[i].funcao, roteiro[i].funcao);
    EXPECT_EQ(feitas[i].argumentos, roteiro[i].argumentos);
    EXPECT_EQ(feitas[i].texto, roteiro[i].texto);
    EXPECT_EQ(feitas[i].resultado, roteiro[i].resultado);
  }

  const std::string saudacao = std::string("\"") + kSaudacao + "\"";
  std::string outraSaudacao = gravacao;
  ASSERT_NE(outraSaudacao.find(saudacao), std::string::npos) << gravacao;
  outraSaudacao.replace(outraSaudacao.find(saudacao), saudacao.size(), "\"Bom dia!\"");
  const std::wstring semDesvios = pasta / L"sem-desvios.kova";
  const std::wstring comDesvio = pasta / L"com-desvio.kova";
  std::ofstream(std::filesystem::path(semDesvios), std::ios::binary) << gravacao;
  std::ofstream(std::filesystem::path(comDesvio), std::ios::binary) << outraSaudacao;
  const std::wstring exemplo = teste::PastaDosTestes() + L"ExemploConsole.exe";

  struct Caso {
    const char* nome;
    std::wstring argumentos;
    DWORD codigo;
    std::vector<std::string> naSaida;  // each in its standard output
    std::vector<std::string> nosErros;  // each in its standard error
  };
  const std::string semDesvio = std::string(kova::Reproducao::kSemDesvios) + ": sem-desvios.kova";
  const std::string contagem = "desviadas: 0 \xB7 n\xE3o usadas: 0\r\n";
  const std::string saidaDoExemplo = "\r\nSa\xED" "da do programa: 0\r\n";
  const Caso casos[] = {
      {"at recorded speed", L"\"" + semDesvios + L"\" \"" + exemplo + L"\"", 0, {semDesvio, contagem, saidaDoExemplo}, {}},
      {"at once", L"--velocidade imediata \"" + semDesvios + L"\" \"" + exemplo + L"\"", 0,
       {semDesvio, contagem, saidaDoExemplo}, {}},
      {"another greeting recorded",
       L"--velocidade imediata \"" + comDesvio + L"\" \"" + exemplo + L"\"",
       1,
       {std::string(kova::Reproducao::kComDesvios) + ": com-desvio.kova",
        "Primeiro desvio, na chamada n\xBA 4 do programa: a chamada veio com outros argumentos", "\"Bom dia!\""},
       {}},
      {"another LUMQSB32.DLL beside the program",
       L"\"" + semDesvios + L"\" \"" + (pasta / L"ExemploConsole.exe") + L"\"",
       2,
       {},
       {"outra LUMQSB32.DLL (" + std::filesystem::path(pasta / L"LUMQSB32.DLL").string() + ")"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    teste::Processo reproduz(teste::PastaDosTestes() + L"KovaReproduz.exe", caso.argumentos, pasta / L"saida.txt",
                             pasta / L"erros.txt");
    ASSERT_TRUE(reproduz.Iniciou());
    EXPECT_EQ(reproduz.CodigoDeSaida(), caso.codigo);
    const std::string saida = LeArquivo(pasta / L"saida.txt");
    const std::string erros = LeArquivo(pasta / L"erros.txt");
    for (const std::string& trecho : caso.naSaida) EXPECT_NE(saida.find(trecho), std::string::npos) << trecho << "\n" << saida;
    for (const std::string& trecho : caso.nosErros) EXPECT_NE(erros.find(trecho), std::string::npos) << trecho << "\n" << erros;
  }
}

// However the program ends (it never does, it crashes, it leaves a child
// to do the work), KovaReproduz ends, with the report of the calls made so
// far, why the run failed, and the program's own exit code on the last line.
TEST(KovaReproduz, EndsWithTheReportSoFarWhyAndTheProgramsExitCodeHoweverTheProgramEnds) {
  const std::vector<formato::Registro> espera = {Linha(1, KovaSim_IniciaComunicacao, {}, 1),
                                                 Linha(11, KovaSim_LerBuffer, {0}, 0)};
  const std::vector<formato::Registro> falha = {Linha(1, KovaSim_IniciaComunicacao, {}, 1),
                                                Linha(2, KovaSim_EscreveDisplay, {0}, 1, "ERRO 42")};
  const std::string semDesvios = std::string(kova::Reproducao::kSemDesvios) + ": ";
  const std::string violacao = "0xC0000005, viola\xE7\xE3o de acesso";
  const teste::ProgramaReproduzido casos[] = {
      {"a console program waiting for a byte that never comes",
       espera,
       L"--limite 2",
       Programa(L"EsperaByte.exe"),
       1,
       {"Conferidas: ", "O programa n\xE3o terminou no limite de 2 s: suas janelas foram fechadas e, 5 s depois, seus "
                        "processos encerrados."},
       "encerrado por KovaReproduz"},
      // Its window must be up when the time runs out: a limit well beyond
      // a slow start.
      {"a window program waiting for a byte that never comes",
       espera,
       L"--limite 6",
       Programa(L"EsperaByte.exe") + L" janela",
       1,
       {"Conferidas: ", "O programa n\xE3o terminou no limite de 6 s: terminou quando suas janelas foram fechadas."},
       "3"},
      {"a program that crashes after the recorded calls",
       falha,
       L"",
       Programa(L"Falha.exe"),
       1,
       {semDesvios, "O programa terminou por uma falha: " + violacao + "."},
       violacao},
      {"a launcher whose child makes the recorded calls",
       Registros(kSaudacao),
       L"--velocidade imediata",
       Programa(L"Lancador.exe") + L" " + Programa(L"ExemploConsole.exe"),
       0,
       {semDesvios, "desviadas: 0 \xB7 n\xE3o usadas: 0\r\n"},
       "0"},
      {"a launcher whose second child, beside the replay's, crashes",
       Registros(kSaudacao),
       L"--velocidade imediata",
       Programa(L"Lancador.exe") + L" " + Programa(L"ExemploConsole.exe") + L" " + Programa(L"Falha.exe"),
       1,
       {semDesvios, "desviadas: 0 \xB7 n\xE3o usadas: 0\r\n", ", iniciado por ele, terminou por uma falha: " + violacao},
       "0"},
  };
  for (const teste::ProgramaReproduzido& caso : casos) {
    SCOPED_TRACE(caso.nome);
    teste::ConfereReproducao(caso);
  }
}

// A folder for one test beside the tests' own folder (on its volume, where
// a hard link of the virtual terminal can be made), removed with everything
// in it.
class PastaTemporaria {
 public:
  explicit PastaTemporaria(const std::wstring& nome)
      : pasta_((std::filesystem::path(teste::PastaDosTestes()) / L".." / (nome + L"-" + std::to_wstring(GetCurrentProcessId())))
                   .lexically_normal()
                   .wstring() +
               L"\\") {
    std::filesystem::create_directories(std::filesystem::path(pasta_));
  }
  ~PastaTemporaria() {
    std::error_code erro;
    std::filesystem::remove_all(std::filesystem::path(pasta_), erro);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::wstring& operator*() const { return pasta_; }

 private:
  std::wstring pasta_;
};

// Another LUMQSB32.DLL is told from the virtual terminal by what the file
// is, not by how its folder is spelled: a hard link of the virtual terminal
// in another folder is the virtual terminal, a copy of it is not. (Copies
// of the build's virtual terminal, which no process has loaded: the system
// keeps a loaded library's links from being removed.)
TEST(KovaReproduzOutraBiblioteca, IsAnotherFileNotAnotherSpelling) {
  const PastaTemporaria terminal(L"kova-outra-terminal");
  const PastaTemporaria ligada(L"kova-outra-ligada");
  const PastaTemporaria copia(L"kova-outra-copia");
  const PastaTemporaria vazia(L"kova-outra-vazia");
  const std::wstring nossa = *terminal + L"LUMQSB32.DLL";
  ASSERT_TRUE(CopyFileW((teste::PastaDosTestes() + L"LUMQSB32.DLL").c_str(), nossa.c_str(), FALSE));
  ASSERT_TRUE(CreateHardLinkW((*ligada + L"LUMQSB32.DLL").c_str(), nossa.c_str(), nullptr)) << GetLastError();
  ASSERT_TRUE(CopyFileW(nossa.c_str(), (*copia + L"LUMQSB32.DLL").c_str(), FALSE));
  struct Caso {
    const char* nome;
    std::vector<std::wstring> pastas;
    std::wstring outra;
  };
  const Caso casos[] = {
      {"the virtual terminal's own folder", {*terminal}, L""},
      {"a hard link of it elsewhere", {*ligada, *vazia}, L""},
      {"a copy of it", {*vazia, *copia}, *copia + L"LUMQSB32.DLL"},
      {"a copy after a link", {*ligada, *copia, *terminal}, *copia + L"LUMQSB32.DLL"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(kova::reproduz::OutraBiblioteca(caso.pastas, nossa), caso.outra);
  }
}

// Every folder the system searches before PATH, in its order.
TEST(KovaReproduzOutraBiblioteca, LooksWhereTheSystemLooksBeforeThePath) {
  wchar_t sistema[MAX_PATH];
  wchar_t windows[MAX_PATH];
  wchar_t atual[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(sistema, MAX_PATH), 0u);
  ASSERT_NE(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, atual), 0u);
  const auto comBarra = [](std::wstring pasta) { return pasta.back() == L'\\' ? pasta : pasta + L'\\'; };
  const std::vector<std::wstring> esperadas = {L"C:\\programa\\", comBarra(sistema), comBarra(windows) + L"System\\",
                                               comBarra(windows), comBarra(atual)};
  EXPECT_EQ(kova::reproduz::PastasAntesDoPath(L"C:\\programa\\"), esperadas);
}

// The current folder, another while the object lives.
class PastaAtual {
 public:
  explicit PastaAtual(const std::wstring& pasta) {
    GetCurrentDirectoryW(MAX_PATH, antes_);
    SetCurrentDirectoryW(pasta.c_str());
  }
  ~PastaAtual() { SetCurrentDirectoryW(antes_); }
  PastaAtual(const PastaAtual&) = delete;
  PastaAtual& operator=(const PastaAtual&) = delete;

 private:
  wchar_t antes_[MAX_PATH] = {};
};

// KovaReproduz run from a current folder holding a LUMQSB32.DLL: refused
// when it is another library, naming it; run when it is the virtual
// terminal reached by another path. KovaReproduz, the virtual terminal and
// the example in a folder of their own, as in the release: the build's
// virtual terminal is loaded by this test, and the system keeps a loaded
// library's links from being removed.
TEST(KovaReproduzOutraBiblioteca, InTheCurrentFolderIsRefusedNamedUnlessItIsTheVirtualTerminal) {
  const PastaTemporaria terminal(L"kova-atual-terminal");
  const PastaTemporaria ligada(L"kova-atual-ligada");
  const PastaTemporaria copia(L"kova-atual-copia");
  for (const wchar_t* arquivo : {L"KovaReproduz.exe", L"LUMQSB32.DLL", L"ExemploConsole.exe"})
    ASSERT_TRUE(CopyFileW((teste::PastaDosTestes() + arquivo).c_str(), (*terminal + arquivo).c_str(), FALSE));
  const std::wstring nossa = *terminal + L"LUMQSB32.DLL";
  ASSERT_TRUE(CreateHardLinkW((*ligada + L"LUMQSB32.DLL").c_str(), nossa.c_str(), nullptr)) << GetLastError();
  ASSERT_TRUE(CopyFileW(nossa.c_str(), (*copia + L"LUMQSB32.DLL").c_str(), FALSE));
  struct Caso {
    const char* nome;
    std::wstring pasta;
    DWORD codigo;
    std::string naSaida;
    std::string nosErros;
  };
  const Caso casos[] = {
      {"a hard link of the virtual terminal", *ligada, 0, "\r\nSa\xED" "da do programa: 0\r\n", ""},
      {"a copy of it",
       *copia,
       2,
       "",
       "outra LUMQSB32.DLL (" + std::filesystem::path(*copia + L"LUMQSB32.DLL").string() + ")"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::wstring erros = teste::ArquivoTemporario(L"kova-atual", L".erros");
    const std::wstring saida = teste::ArquivoTemporario(L"kova-atual", L".saida");
    const std::wstring gravacao = teste::ArquivoTemporario(L"kova-atual", L".kova");
    std::ofstream(std::filesystem::path(gravacao), std::ios::binary) << Sessao(kSaudacao);
    DWORD codigo = STILL_ACTIVE;
    {
      const PastaAtual atual(caso.pasta);
      teste::Processo reproduz(*terminal + L"KovaReproduz.exe",
                               L"--velocidade imediata \"" + gravacao + L"\" \"" + *terminal + L"ExemploConsole.exe\"",
                               saida, erros);
      ASSERT_TRUE(reproduz.Iniciou());
      codigo = reproduz.CodigoDeSaida();
    }
    const std::string textoDaSaida = LeArquivo(saida);
    const std::string textoDosErros = LeArquivo(erros);
    DeleteFileW(saida.c_str());
    DeleteFileW(erros.c_str());
    DeleteFileW(gravacao.c_str());
    EXPECT_EQ(codigo, caso.codigo) << textoDaSaida << textoDosErros;
    EXPECT_NE(textoDaSaida.find(caso.naSaida), std::string::npos) << textoDaSaida;
    EXPECT_NE(textoDosErros.find(caso.nosErros), std::string::npos) << textoDosErros;
  }
}

// A hidden recording: the keys, the code and the display texts are
// placeholders, framing kept. The example, replayed against it, gets the
// placeholders, echoes them, and makes every recorded call.
TEST(KovaReproduz, AHiddenRecordingReplaysWithoutDivergenceForTheProgramThatMadeIt) {
  const PastaDoGravador pasta;
  const std::string gravacao = GravaPeloGravador(pasta, true);
  const auto lida = formato::LeGravacao(gravacao);
  ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << gravacao;
  const formato::Gravacao& gravada = std::get<formato::Gravacao>(lida);
  EXPECT_TRUE(gravada.cabecalho.oculta);
  std::vector<int> lidos;
  for (const formato::Registro& registro : gravada.registros)
    if (registro.funcao == formato::kLerBuffer && registro.resultado != 0) lidos.push_back(registro.resultado);
  EXPECT_EQ(lidos, (std::vector<int>{'0', '\r', 2, '0', 3})) << gravacao;  // "1", ENTER, STX "7" ETX

  const std::wstring arquivo = pasta / L"oculta.kova";
  std::ofstream(std::filesystem::path(arquivo), std::ios::binary) << gravacao;
  for (const wchar_t* velocidade : {L"", L"--velocidade imediata "}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(velocidade)));
    teste::Processo reproduz(teste::PastaDosTestes() + L"KovaReproduz.exe",
                             velocidade + (L"\"" + arquivo + L"\" \"" + teste::PastaDosTestes() + L"ExemploConsole.exe\""),
                             pasta / L"saida.txt");
    ASSERT_TRUE(reproduz.Iniciou());
    EXPECT_EQ(reproduz.CodigoDeSaida(), 0u) << LeArquivo(pasta / L"saida.txt");
  }
}

}  // namespace
