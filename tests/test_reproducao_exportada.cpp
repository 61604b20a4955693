// The replay through the virtual terminal's control functions, in the
// process that calls the library: the recorded answers, the report kept and
// written to the file the environment names, and a recording that cannot be
// replayed refused with its reason.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CargaUnica.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "LUMQSB32.h"
#include "Reproducao.h"
#include "SimControl.h"
#include "Texto1252.h"

namespace {

namespace formato = kova::formato;
using teste::Linha;
using kova::Reproducao;

void Escreve(const std::wstring& caminho, const std::string& texto) {
  std::ofstream(std::filesystem::path(caminho), std::ios::binary) << texto;
}

std::string Le(const std::wstring& caminho) {
  std::ostringstream texto;
  texto << std::ifstream(std::filesystem::path(caminho), std::ios::binary).rdbuf();
  return texto.str();
}

// Opening, a greeting the terminal refused (0), one key 50 ms after it.
std::string Sessao() {
  std::string texto = formato::LinhaDoCabecalho({}) + "\r\n";
  for (const formato::Registro& registro :
       {Linha(1, KovaSim_IniciaComunicacao, {}, 1), Linha(2, KovaSim_EscreveDisplay, {0}, 0, "Ol\xE1"),
        Linha(52, KovaSim_LerBuffer, {0}, 'A')})
    texto += formato::LinhaDoRegistro(registro) + "\r\n";
  return texto;
}

class ReproducaoExportada : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reinicia();
    Escreve(gravacao_, Sessao());
    DeleteFileW(relatorio_.c_str());
    SetEnvironmentVariableW(kova::kVariavelRelatorio, relatorio_.c_str());
  }
  void TearDown() override {
    sim::Reinicia();
    SetEnvironmentVariableW(kova::kVariavelRelatorio, nullptr);
    DeleteFileW(gravacao_.c_str());
    DeleteFileW(relatorio_.c_str());
  }
  const std::wstring gravacao_ = teste::ArquivoTemporario(L"reproducao-exportada");
  const std::wstring relatorio_ = teste::ArquivoTemporario(L"reproducao-relatorio");
  const std::string caminho_ = win::DaJanela(gravacao_);
};

TEST_F(ReproducaoExportada, TheProgramGetsTheRecordedAnswersAndTheReportIsWrittenAsItGoesAndWhenItEnds) {
  std::string erro;
  ASSERT_TRUE(sim::Reproduz(caminho_, 0, erro)) << erro;
  EXPECT_EQ(erro, "");
  EXPECT_EQ(Lumarq_KOVA_IniciaComunicacao(), 1);
  // Written as the replay goes, from its first call on, so that a program
  // killed or crashed leaves the report of the calls it made.
  const std::string primeiro = Le(relatorio_);
  EXPECT_EQ(primeiro.rfind(Reproducao::kComDesvios, 0), 0u) << primeiro;
  EXPECT_TRUE(primeiro.ends_with("Conferidas: 1 \xB7 desviadas: 0 \xB7 n\xE3o usadas: 2\r\n")) << primeiro;
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Ol\xE1"), 0) << "the recorded answer, not the simulation's";
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 'A');
  EXPECT_EQ(sim::RelatorioReproducao().rfind(Reproducao::kSemDesvios, 0), 0u) << sim::RelatorioReproducao();

  sim::EncerraReproducao();
  const std::string relatorio = sim::RelatorioReproducao();
  EXPECT_EQ(relatorio.rfind(std::string(Reproducao::kSemDesvios) + ": " + win::DaJanela(gravacao_.substr(gravacao_.rfind(L'\\') + 1)), 0), 0u) << relatorio;
  EXPECT_EQ(Le(relatorio_), relatorio);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Ol\xE1"), 1) << "the simulation answers alone again";
}

TEST_F(ReproducaoExportada, ReiniciaEndsTheReplayWithItsReportNamingTheDivergence) {
  std::string erro;
  ASSERT_TRUE(sim::Reproduz(caminho_, 1, erro)) << erro;
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_EscreveDisplay(0, "Oi");
  sim::Reinicia();
  const std::string relatorio = Le(relatorio_);
  EXPECT_EQ(relatorio.rfind(Reproducao::kComDesvios, 0), 0u) << relatorio;
  EXPECT_NE(relatorio.find("  Veio:    EscreveDisplay(0, \"Oi\")"), std::string::npos) << relatorio;
  EXPECT_EQ(sim::RelatorioReproducao(), relatorio);
}

TEST_F(ReproducaoExportada, ARecordingThatCannotBeReplayedIsRefusedWithItsReason) {
  struct Caso {
    const char* nome;
    std::string texto;  // of the file; none: no file
    std::string motivo;
  };
  const std::string cabecalho = formato::LinhaDoCabecalho({}) + "\r\n";
  std::string novo = formato::LinhaDoCabecalho({});
  const std::string versao = "\t" + std::to_string(formato::kVersao) + "\t";
  novo.replace(novo.find(versao), versao.size(), "\t99\t");
  const Caso casos[] = {
      {"no file", {}, "reproducao-exportada"},
      {"a line cut short", cabecalho + "12.0\t1\tEscreveDisplay\t0, \"Ol", "linha 2"},
      {"a field that is not a number", cabecalho + "abc\t1\tIniciaComunicacao\t\t1\r\n", "linha 2"},
      {"a newer version", novo + "\r\n", "linha 1"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    DeleteFileW(gravacao_.c_str());
    if (!caso.texto.empty()) Escreve(gravacao_, caso.texto);
    std::string erro;
    EXPECT_FALSE(sim::Reproduz(caminho_, 1, erro));
    EXPECT_NE(erro.find(caso.motivo), std::string::npos) << erro;
    EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Ol\xE1"), 0) << "no replay: the simulation answers (communication closed)";
  }
  std::string erro;
  EXPECT_FALSE(sim::Reproduz(caminho_, -1, erro));
  EXPECT_FALSE(erro.empty());
}

// A folder whose name no ANSI code page of Western Europe holds (Greek and
// Chinese): only the UTF-16 form can name a file in it.
TEST_F(ReproducaoExportada, TheWideFormReplaysARecordingInAFolderNamedBeyondWindows1252) {
  const std::wstring pasta = teste::ArquivoTemporario(L"grava\u00e7\u00f5es-\u03b4\u03bf\u03ba\u03b9\u03bc\u03ae-\u6587\u4ef6", L"");
  ASSERT_TRUE(CreateDirectoryW(pasta.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const std::wstring gravacao = pasta + L"\\sess\u00e3o-\u03b1.gravacao.txt";
  std::wstring erro;
  EXPECT_FALSE(sim::ReproduzW(gravacao, 0, erro)) << "no file yet";
  EXPECT_NE(erro.find(L"\u03b4\u03bf\u03ba\u03b9\u03bc\u03ae-\u6587\u4ef6"), std::wstring::npos) << "the reason names the folder";

  Escreve(gravacao, Sessao());
  ASSERT_TRUE(sim::ReproduzW(gravacao, 0, erro)) << win::DaJanela(erro);
  EXPECT_EQ(erro, L"");
  EXPECT_EQ(Lumarq_KOVA_IniciaComunicacao(), 1);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Ol\xE1"), 0) << "the recorded answer, not the simulation's";
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 'A');
  sim::EncerraReproducao();
  EXPECT_EQ(sim::RelatorioReproducao().rfind(Reproducao::kSemDesvios, 0), 0u) << sim::RelatorioReproducao();
  EXPECT_FALSE(sim::ReproduzW(L"", 0, erro));
  EXPECT_EQ(erro, L"Nenhuma grava\u00e7\u00e3o indicada.");
  DeleteFileW(gravacao.c_str());
  RemoveDirectoryW(pasta.c_str());
}

}  // namespace
