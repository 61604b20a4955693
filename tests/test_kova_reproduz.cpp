// KovaReproduz.exe from outside, as a shop's CI calls it: the console example
// run against recordings of its session beside our virtual terminal; the exit
// code says whether it matched (0), strayed (1), or could not be replayed (2).
// And the whole way round: the example run through the recorder in front of
// the virtual terminal (under the original's name), the terminal's bytes
// scripted by a replay of a written session, and the recorder's recording
// replayed by KovaReproduz. And KovaReproduz's end however the program ends
// (small programs of tests/support: one stuck waiting for a byte, one that
// crashes, a launcher), and its refusal of another LUMQSB32.DLL. And
// programs of the shapes integrators write: two threads on two terminals
// (or a window's timer beside a worker), recorded through the recorder; one
// that loads the library for each session; one that calls it on its
// window's timer while the virtual terminal tells it cannot replay.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "Gravacao.h"
#include "Gravacoes.h"
#include "KovaSim.h"
#include "OutraBiblioteca.h"
#include "Processo.h"
#include "Reproducao.h"

namespace {

namespace formato = kova::formato;
using teste::Linha;

// The console example's session: the key "1" and ENTER, then the code "7"
// from the reader, a few tens of milliseconds apart.
std::vector<formato::Registro> Registros(const char* saudacao) {
  return {
      Linha(1, KovaSim_IniciaComunicacao, {}, 1),      Linha(2, KovaSim_SelecionaProtocolo, {0}, 1),
      Linha(3, KovaSim_LimpaDisplay, {0}, 1),          Linha(4, KovaSim_EscreveDisplay, {0}, 1, saudacao),
      Linha(5, KovaSim_PosicionaCursor, {0, 2, 0}, 1), Linha(25, KovaSim_LerBuffer, {0}, '1'),
      Linha(26, KovaSim_EscreveDisplay, {0}, 1, "1"),  Linha(46, KovaSim_LerBuffer, {0}, '\r'),
      Linha(47, KovaSim_LeituraCodigoBarras, {0}, 1),  Linha(67, KovaSim_LerBuffer, {0}, 2),
      Linha(68, KovaSim_LerBuffer, {0}, '7'),          Linha(69, KovaSim_LerBuffer, {0}, 3),
      Linha(70, KovaSim_FechaComunicacao, {}, 1),
  };
}
std::string Sessao(const char* saudacao) {
  std::string texto = formato::LinhaDoCabecalho({}) + "\r\n";
  for (const formato::Registro& registro : Registros(saudacao)) texto += formato::LinhaDoRegistro(registro) + "\r\n";
  return texto;
}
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

std::string LeArquivo(const std::wstring& caminho) {
  std::ifstream arquivo(std::filesystem::path(caminho), std::ios::binary);
  return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

// An environment variable of this process, set while the object lives (the
// programs it starts inherit it).
class Variavel {
 public:
  Variavel(const wchar_t* nome, const std::wstring& valor) : nome_(nome) { SetEnvironmentVariableW(nome, valor.c_str()); }
  ~Variavel() { SetEnvironmentVariableW(nome_, nullptr); }
  Variavel(const Variavel&) = delete;
  Variavel& operator=(const Variavel&) = delete;

 private:
  const wchar_t* nome_;
};

// A speed the environment holds from elsewhere is not the run's: without
// --velocidade the recording replays as recorded.
TEST(KovaReproduz, AnInheritedSpeedDoesNotApply) {
  const Variavel velocidade(L"KOVASIM_VELOCIDADE", L"depressa");
  EXPECT_EQ(Reproduz(Sessao(kSaudacao), L""), 0u);
}

// A folder of its own holding the recorder as LUMQSB32.DLL, our virtual
// terminal as LUMQSB32.original.dll (both from the build's gravador folder)
// and a program of the tests' folder beside them (the console example
// unless another is named).
class PastaDoGravador {
 public:
  explicit PastaDoGravador(const wchar_t* programa = L"ExemploConsole.exe")
      : pasta_(teste::ArquivoTemporario(L"kova-reproduz-gravador", L".kova") + L"\\") {
    std::filesystem::create_directories(std::filesystem::path(pasta_));
    const std::wstring gravador = teste::PastaDosTestes() + L"gravador\\";
    for (const auto& [de, para] : {std::pair{gravador + L"LUMQSB32.DLL", L"LUMQSB32.DLL"},
                                   std::pair{gravador + L"LUMQSB32.original.dll", L"LUMQSB32.original.dll"},
                                   std::pair{teste::PastaDosTestes() + programa, programa}})
      EXPECT_TRUE(CopyFileW(de.c_str(), (pasta_ + para).c_str(), FALSE)) << std::filesystem::path(de).string();
  }
  ~PastaDoGravador() {
    std::error_code erro;
    std::filesystem::remove_all(std::filesystem::path(pasta_), erro);
  }
  PastaDoGravador(const PastaDoGravador&) = delete;
  PastaDoGravador& operator=(const PastaDoGravador&) = delete;

  std::wstring operator/(const wchar_t* nome) const { return pasta_ + nome; }

 private:
  std::wstring pasta_;
};

// A program's session through the recorder: the virtual terminal behind it
// replays a written session (`roteiro`) at its recorded pace, which gives
// the program the terminals' bytes; the recorder writes what came.
std::string GravaPeloGravador(const PastaDoGravador& pasta, const std::string& roteiroGravado, const wchar_t* programa,
                              const std::wstring& argumentos, bool oculta = false) {
  const std::wstring roteiro = pasta / L"roteiro.kova";
  std::ofstream(std::filesystem::path(roteiro), std::ios::binary) << roteiroGravado;
  const Variavel reproduz(L"KOVASIM_REPRODUZ", roteiro);
  const Variavel relatorio(L"KOVASIM_RELATORIO", pasta / L"roteiro.relatorio");
  const Variavel arquivo(L"KOVAGRAVA_ARQUIVO", pasta / L"gravacao.kova");
  const Variavel avisos(L"KOVAGRAVA_AVISOS", pasta / L"avisos.txt");
  const Variavel ocultaVariavel(L"KOVAGRAVA_OCULTA", oculta ? L"1" : L"");
  teste::Processo exemplo(pasta / programa, argumentos, pasta / L"exemplo.txt");
  EXPECT_TRUE(exemplo.Iniciou());
  EXPECT_EQ(exemplo.CodigoDeSaida(), 0u) << LeArquivo(pasta / L"exemplo.txt");
  EXPECT_EQ(LeArquivo(pasta / L"avisos.txt"), "");
  EXPECT_EQ(LeArquivo(pasta / L"roteiro.relatorio").rfind(kova::Reproducao::kSemDesvios, 0), 0u)
      << LeArquivo(pasta / L"roteiro.relatorio");
  return LeArquivo(pasta / L"gravacao.kova");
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

// KovaReproduz run on a recording written for the test: its exit code and
// what it wrote on its standard output.
struct Resultado {
  DWORD codigo;
  std::string saida;
};

Resultado ReproduzPrograma(const std::vector<formato::Registro>& registros, const std::wstring& opcoes,
                           const std::wstring& programaEArgumentos) {
  const std::wstring gravacao = teste::ArquivoTemporario(L"kova-reproduz-programa", L".kova");
  const std::wstring saida = teste::ArquivoTemporario(L"kova-reproduz-programa", L".saida");
  std::string texto = formato::LinhaDoCabecalho({}) + "\r\n";
  formato::AcrescentaLinhas(registros, texto);
  std::ofstream(std::filesystem::path(gravacao), std::ios::binary) << texto;
  Resultado resultado{STILL_ACTIVE, {}};
  {
    teste::Processo reproduz(teste::PastaDosTestes() + L"KovaReproduz.exe",
                             opcoes + L" \"" + gravacao + L"\" " + programaEArgumentos, saida);
    EXPECT_TRUE(reproduz.Iniciou());
    resultado.codigo = reproduz.CodigoDeSaida();
  }
  resultado.saida = LeArquivo(saida);
  DeleteFileW(gravacao.c_str());
  DeleteFileW(saida.c_str());
  return resultado;
}

std::wstring Programa(const wchar_t* nome) { return L"\"" + teste::PastaDosTestes() + nome + L"\""; }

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
  struct Caso {
    const char* nome;
    std::vector<formato::Registro> registros;
    std::wstring opcoes;
    std::wstring programa;
    DWORD codigo;
    std::vector<std::string> naSaida;
    std::string ultimaLinha;
  };
  const Caso casos[] = {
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
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Resultado resultado = ReproduzPrograma(caso.registros, caso.opcoes, caso.programa);
    EXPECT_EQ(resultado.codigo, caso.codigo) << resultado.saida;
    for (const std::string& trecho : caso.naSaida)
      EXPECT_NE(resultado.saida.find(trecho), std::string::npos) << trecho << "\n" << resultado.saida;
    EXPECT_TRUE(resultado.saida.ends_with("\r\nSa\xED" "da do programa: " + caso.ultimaLinha + "\r\n")) << resultado.saida;
  }
}

// A program that loads the library for each session (LoadLibrary, calls,
// FreeLibrary, twice): the replay goes on across its loads with one report,
// so the recorded calls give exit 0 and a changed call in the second
// session exit 1, naming it.
TEST(KovaReproduz, AProgramThatLoadsTheLibraryPerSessionReplaysAcrossItsLoadsWithOneReport) {
  const auto sessoes = [](const char* segunda) {
    return std::vector<formato::Registro>{
        Linha(1, KovaSim_IniciaComunicacao, {}, 1),  Linha(2, KovaSim_EscreveDisplay, {0}, 1, "Sessao 1"),
        Linha(60, KovaSim_LerBuffer, {0}, '1'),      Linha(61, KovaSim_FechaComunicacao, {}, 1),
        Linha(100, KovaSim_IniciaComunicacao, {}, 1), Linha(101, KovaSim_EscreveDisplay, {0}, 1, segunda),
        Linha(160, KovaSim_LerBuffer, {0}, '2'),     Linha(161, KovaSim_FechaComunicacao, {}, 1),
    };
  };
  const std::string inteira = "desviadas: 0 \xB7 n\xE3o usadas: 0\r\n";
  struct Caso {
    const char* nome;
    const char* segunda;
    std::wstring opcoes;
    DWORD codigo;
    std::vector<std::string> naSaida;
  };
  const Caso casos[] = {
      {"as recorded", "Sessao 2", L"", 0, {std::string(kova::Reproducao::kSemDesvios), inteira}},
      {"at once", "Sessao 2", L"--velocidade imediata", 0, {std::string(kova::Reproducao::kSemDesvios), inteira}},
      {"another greeting recorded in the second session",
       "Sessao 3",
       L"--velocidade imediata",
       1,
       {std::string(kova::Reproducao::kComDesvios), "Primeiro desvio, na chamada n\xBA 6 do programa",
        "\"Sessao 2\""}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Resultado resultado = ReproduzPrograma(sessoes(caso.segunda), caso.opcoes, Programa(L"PorSessao.exe"));
    EXPECT_EQ(resultado.codigo, caso.codigo) << resultado.saida;
    for (const std::string& trecho : caso.naSaida)
      EXPECT_NE(resultado.saida.find(trecho), std::string::npos) << trecho << "\n" << resultado.saida;
    EXPECT_TRUE(resultado.saida.ends_with("\r\nSa\xED" "da do programa: 0\r\n")) << resultado.saida;
  }
}

double NumeroDoArquivo(const std::wstring& caminho) {
  try {
    return std::stod(LeArquivo(caminho));
  } catch (const std::exception&) {
    return -1;
  }
}

// Two threads of one program, each on a terminal of its own: one waits for
// a key, the other writes a clock; as two plain threads, and as a window's
// timer beside a worker that reads. Recorded through the recorder in front
// of the virtual terminal, the recording replays with exit 0 at recorded
// speed and at once; at recorded speed the key comes as long after the
// display was cleared as it did when recorded: never sooner, and later by
// no more than a busy machine's delay.
TEST(KovaReproduz, TwoThreadsRecordedThroughTheRecorderReplayWithTheKeyAsLongAfterItsCall) {
  std::vector<formato::Registro> roteiro = {Linha(1, KovaSim_IniciaComunicacao, {}, 1),
                                            Linha(2, KovaSim_LimpaDisplay, {0}, 1)};
  for (const char* tique : {"tick 001", "tick 002", "tick 003", "tick 004", "tick 005"})
    roteiro.push_back(Linha(100.0 * static_cast<double>(roteiro.size() - 1), KovaSim_EscreveDisplay, {1}, 1, tique));
  roteiro.push_back(Linha(602, KovaSim_LerBuffer, {0}, '5'));
  roteiro.push_back(Linha(700, KovaSim_FechaComunicacao, {}, 1));
  std::string textoDoRoteiro = formato::LinhaDoCabecalho({}) + "\r\n";
  formato::AcrescentaLinhas(roteiro, textoDoRoteiro);

  for (const std::wstring modo : {L"", L"janela "}) {
    SCOPED_TRACE(modo.empty() ? "two threads" : "a window beside a worker");
    const PastaDoGravador pasta(L"TeclaERelogio.exe");
    const std::string gravacao = GravaPeloGravador(pasta, textoDoRoteiro, L"TeclaERelogio.exe",
                                                   modo + L"\"" + (pasta / L"atraso.txt") + L"\"");
    const auto lida = formato::LeGravacao(gravacao);
    ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << gravacao;
    double limpa = -1, tecla = -1;
    int tiques = 0;
    for (const formato::Registro& registro : std::get<formato::Gravacao>(lida).registros) {
      if (registro.funcao == KovaSim_LimpaDisplay) limpa = registro.milissegundos;
      if (registro.funcao == formato::kLerBuffer && registro.resultado == '5') tecla = registro.milissegundos;
      if (registro.funcao == formato::kEscreveDisplay) ++tiques;
    }
    ASSERT_EQ(tiques, 5) << gravacao;
    ASSERT_GE(limpa, 0) << gravacao;
    ASSERT_GT(tecla, limpa) << gravacao;
    const double gravado = tecla - limpa;

    for (const wchar_t* velocidade : {L"", L"--velocidade imediata "}) {
      SCOPED_TRACE(testing::PrintToString(std::wstring(velocidade)));
      DeleteFileW((pasta / L"atraso.txt").c_str());
      teste::Processo reproduz(teste::PastaDosTestes() + L"KovaReproduz.exe",
                               velocidade + (L"\"" + (pasta / L"gravacao.kova") + L"\" " + Programa(L"TeclaERelogio.exe") +
                                             L" " + modo + L"\"" + (pasta / L"atraso.txt") + L"\""),
                               pasta / L"saida.txt");
      ASSERT_TRUE(reproduz.Iniciou());
      EXPECT_EQ(reproduz.CodigoDeSaida(), 0u) << LeArquivo(pasta / L"saida.txt");
      const double reproduzido = NumeroDoArquivo(pasta / L"atraso.txt");
      EXPECT_GE(reproduzido, 0) << "the program read the key";
      if (*velocidade == L'\0') {
        EXPECT_GE(reproduzido, gravado - 5) << "recorded " << gravado << " ms";
        EXPECT_LE(reproduzido, gravado + 1000) << "recorded " << gravado << " ms";
      }
    }
  }
}

// A recording the environment names that cannot be replayed, with no report
// file named, is told from outside the call: a program that calls the
// library on its window's timer gets every call answered at once, none
// inside another, and ends by itself; the notice, its box not closed, is in
// the file beside the recording, once.
TEST(TerminalVirtualAviso, ABadRecordingNeverHoldsUpACallAndWhatIsNotSeenGoesBesideIt) {
  const std::wstring gravacao = teste::ArquivoTemporario(L"kova-aviso-inexistente", L".kova");
  const std::wstring avisos = gravacao + L".avisos.txt";
  DeleteFileW(gravacao.c_str());
  DeleteFileW(avisos.c_str());
  {
    const Variavel reproduz(L"KOVASIM_REPRODUZ", gravacao);
    teste::Processo programa(teste::PastaDosTestes() + L"ChamaNoTimer.exe");
    ASSERT_TRUE(programa.Iniciou());
    EXPECT_EQ(programa.CodigoDeSaida(), 0u) << "2: a tick came inside a call";
  }
  const std::string texto = LeArquivo(avisos);
  DeleteFileW(avisos.c_str());
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 1) << texto;
  EXPECT_NE(texto.find("O terminal virtual n\xC3\xA3o reproduz a grava\xC3\xA7\xC3\xA3o"), std::string::npos) << texto;
  EXPECT_NE(texto.find(std::filesystem::path(gravacao).filename().string()), std::string::npos) << texto;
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
