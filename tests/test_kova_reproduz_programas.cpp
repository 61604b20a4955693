// KovaReproduz running programs of the shapes integrators write, from the
// tests' folder (small programs of tests/support, plain C): two threads on
// two terminals, or a window's timer beside a worker, recorded through the
// recorder in front of the virtual terminal and replayed; a program that
// loads the library for each session. And one that calls the library on its
// window's timer while the virtual terminal tells it cannot replay.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "ComKovaReproduz.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "KovaSim.h"
#include "Processo.h"
#include "Reproducao.h"

namespace {

namespace formato = kova::formato;

// A program that loads the library for each session (LoadLibrary, calls,
// FreeLibrary, twice): the replay goes on across its loads with one report,
// so the recorded calls give exit 0 and a changed call in the second
// session exit 1, naming it.
TEST(KovaReproduz, AProgramThatLoadsTheLibraryPerSessionReplaysAcrossItsLoadsWithOneReport) {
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
       {std::string(kova::Reproducao::kComDesvios), "Primeiro desvio, na chamada n\xBA 6 do programa", "\"Sessao 2\""}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const teste::Resultado resultado =
        teste::ReproduzPrograma(teste::SessoesPorSessao(caso.segunda), caso.opcoes, teste::Programa(L"PorSessao.exe"));
    EXPECT_EQ(resultado.codigo, caso.codigo) << resultado.saida;
    for (const std::string& trecho : caso.naSaida)
      EXPECT_NE(resultado.saida.find(trecho), std::string::npos) << trecho << "\n" << resultado.saida;
    EXPECT_TRUE(
        resultado.saida.ends_with("\r\nSa\xED"
                                  "da do programa: 0\r\n"))
        << resultado.saida;
  }
}

double NumeroDoArquivo(const std::wstring& caminho) {
  try {
    return std::stod(teste::LeArquivo(caminho));
  } catch (const std::exception&) {
    return -1;
  }
}

// Two threads of one program, each on a terminal of its own: one waits for
// a key, the other writes a clock; as two plain threads, and as a window's
// timer beside a worker that reads. Recorded through the recorder in front
// of the virtual terminal, the recording replays with exit 0 at recorded
// speed and at once; at recorded speed the key comes as long after the
// display was cleared as it did when recorded (the program's own clock
// against the recording's, so the bounds leave room for a busy machine's
// pauses; the figure itself is no test's).
TEST(KovaReproduz, TwoThreadsRecordedThroughTheRecorderReplayWithTheKeyAsLongAfterItsCall) {
  std::vector<formato::Registro> roteiro = {teste::Linha(1, KovaSim_IniciaComunicacao, {}, 1),
                                            teste::Linha(2, KovaSim_LimpaDisplay, {0}, 1)};
  for (const char* tique : {"tick 001", "tick 002", "tick 003", "tick 004", "tick 005"})
    roteiro.push_back(
        teste::Linha(100.0 * static_cast<double>(roteiro.size() - 1), KovaSim_EscreveDisplay, {1}, 1, tique));
  roteiro.push_back(teste::Linha(602, KovaSim_LerBuffer, {0}, '5'));
  roteiro.push_back(teste::Linha(700, KovaSim_FechaComunicacao, {}, 1));
  const std::string textoDoRoteiro = teste::TextoDaGravacao(roteiro);

  for (const std::wstring modo : {L"", L"janela "}) {
    SCOPED_TRACE(modo.empty() ? "two threads" : "a window beside a worker");
    const teste::PastaDoGravador pasta(L"TeclaERelogio.exe");
    const std::string gravacao = teste::GravaPeloGravador(pasta, textoDoRoteiro, L"TeclaERelogio.exe",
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
      teste::Processo reproduz(
          teste::PastaDosTestes() + L"KovaReproduz.exe",
          velocidade + (L"\"" + (pasta / L"gravacao.kova") + L"\" " + teste::Programa(L"TeclaERelogio.exe") + L" " +
                        modo + L"\"" + (pasta / L"atraso.txt") + L"\""),
          pasta / L"saida.txt");
      ASSERT_TRUE(reproduz.Iniciou());
      EXPECT_EQ(reproduz.CodigoDeSaida(), 0u) << teste::LeArquivo(pasta / L"saida.txt");
      const double reproduzido = NumeroDoArquivo(pasta / L"atraso.txt");
      EXPECT_GE(reproduzido, 0) << "the program read the key";
      if (*velocidade == L'\0') {
        EXPECT_GE(reproduzido, 0.9 * gravado) << "recorded " << gravado << " ms";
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
    const teste::Variavel reproduz(L"KOVASIM_REPRODUZ", gravacao);
    teste::Processo programa(teste::PastaDosTestes() + L"ChamaNoTimer.exe");
    ASSERT_TRUE(programa.Iniciou());
    EXPECT_EQ(programa.CodigoDeSaida(), 0u) << "2: a tick came inside a call";
  }
  const std::string texto = teste::LeArquivo(avisos);
  DeleteFileW(avisos.c_str());
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 1) << texto;
  EXPECT_NE(texto.find("O terminal virtual n\xC3\xA3o reproduz a grava\xC3\xA7\xC3\xA3o"), std::string::npos) << texto;
  EXPECT_NE(texto.find(std::filesystem::path(gravacao).filename().string()), std::string::npos) << texto;
}

}  // namespace
