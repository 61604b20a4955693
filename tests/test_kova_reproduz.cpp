// KovaReproduz.exe from outside, as a shop's CI calls it: the console example
// run against recordings of its session beside our virtual terminal; the exit
// code says whether it matched (0), strayed (1), or could not be replayed (2).
// And the whole way round: the example run through the recorder in front of
// the virtual terminal (under the original's name), the terminal's bytes
// scripted by a replay of a written session, and the recorder's recording
// replayed by KovaReproduz.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "Gravacao.h"
#include "Gravacoes.h"
#include "KovaSim.h"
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

// A folder of its own holding the recorder as LUMQSB32.DLL, our virtual
// terminal as LUMQSB32.original.dll (both from the build's gravador folder)
// and the console example beside them.
class PastaDoGravador {
 public:
  PastaDoGravador() : pasta_(teste::ArquivoTemporario(L"kova-reproduz-gravador", L".kova") + L"\\") {
    std::filesystem::create_directories(std::filesystem::path(pasta_));
    const std::wstring gravador = teste::PastaDosTestes() + L"gravador\\";
    for (const auto& [de, para] : {std::pair{gravador + L"LUMQSB32.DLL", L"LUMQSB32.DLL"},
                                   std::pair{gravador + L"LUMQSB32.original.dll", L"LUMQSB32.original.dll"},
                                   std::pair{teste::PastaDosTestes() + L"ExemploConsole.exe", L"ExemploConsole.exe"}})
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

// The example's session through the recorder: the virtual terminal behind
// it replays the written session at its recorded pace, which gives the
// example its key, its ENTER and its code; the recorder writes what came.
std::string GravaPeloGravador(const PastaDoGravador& pasta, bool oculta = false) {
  const std::wstring roteiro = pasta / L"roteiro.kova";
  std::ofstream(std::filesystem::path(roteiro), std::ios::binary) << Sessao(kSaudacao);
  const Variavel reproduz(L"KOVASIM_REPRODUZ", roteiro);
  const Variavel relatorio(L"KOVASIM_RELATORIO", pasta / L"roteiro.relatorio");
  const Variavel arquivo(L"KOVAGRAVA_ARQUIVO", pasta / L"gravacao.kova");
  const Variavel avisos(L"KOVAGRAVA_AVISOS", pasta / L"avisos.txt");
  const Variavel ocultaVariavel(L"KOVAGRAVA_OCULTA", oculta ? L"1" : L"");
  teste::Processo exemplo(pasta / L"ExemploConsole.exe", L"", pasta / L"exemplo.txt");
  EXPECT_TRUE(exemplo.Iniciou());
  EXPECT_EQ(exemplo.CodigoDeSaida(), 0u) << LeArquivo(pasta / L"exemplo.txt");
  EXPECT_EQ(LeArquivo(pasta / L"avisos.txt"), "");
  EXPECT_EQ(LeArquivo(pasta / L"roteiro.relatorio").rfind(kova::Reproducao::kSemDesvios, 0), 0u)
      << LeArquivo(pasta / L"roteiro.relatorio");
  return LeArquivo(pasta / L"gravacao.kova");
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
  const Caso casos[] = {
      {"at recorded speed", L"\"" + semDesvios + L"\" \"" + exemplo + L"\"", 0, {semDesvio, contagem}, {}},
      {"at once", L"--velocidade imediata \"" + semDesvios + L"\" \"" + exemplo + L"\"", 0, {semDesvio, contagem}, {}},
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
