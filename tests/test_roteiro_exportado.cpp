// A script through the virtual terminal's control functions, in the process
// that calls the library: its rules answer the library calls, its report
// kept while it runs and after it ends, a damaged script refused with where
// and why while whatever answered goes on.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Gravacoes.h"
#include "LUMQSB32.h"
#include "SimControl.h"
#include "Texto1252.h"

namespace {

std::string Arquivo(const std::string& texto) {
  const std::wstring caminho = teste::ArquivoTemporario(L"kova-roteiro-exportado", L".json");
  std::ofstream(std::filesystem::path(caminho), std::ios::binary) << texto;
  return win::DaJanela(caminho);
}

TEST(RoteiroExportado, ItsRulesAnswerTheLibraryAndItsReportOutlivesIt) {
  sim::Reinicia();
  std::string erro;
  const std::string caminho = Arquivo(R"({"versao": 1,
    "regras": [{"quando": {"funcao": "LeituraCodigoBarras", "terminal": 1}, "faz": [{"tipo": "leitura", "codigo": "42"}],
                "vaiPara": "lido"},
               {"quando": {"funcao": "EnviaSerial", "argumentos": [65, "S"]}, "faz": [{"tipo": "resultado", "valor": 0}]}],
    "espera": [{"tipo": "serial", "terminal": 1, "bytes": "AB"}]})");
  ASSERT_TRUE(sim::Roteiro(caminho, erro)) << erro;
  EXPECT_EQ(sim::EstadoRoteiro(), "inicio");
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_LeituraCodigoBarras(1);
  EXPECT_EQ(sim::EstadoRoteiro(), "lido");
  std::string lidos;
  for (int byte; (byte = Lumarq_KOVA_LerBuffer(1)) != 0;) lidos += static_cast<char>(byte);
  EXPECT_EQ(lidos, "\x02" "42\x03");
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 'A', 'S'), 0);  // the script's result, though the byte went out
  EXPECT_EQ(sim::RelatorioRoteiro().rfind("Roteiro n\xE3o cumprido: ", 0), 0u) << sim::RelatorioRoteiro();
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 'B', 'S'), 1);
  EXPECT_EQ(sim::RelatorioRoteiro().find("[falhou]"), std::string::npos) << sim::RelatorioRoteiro();
  sim::EncerraRoteiro();
  EXPECT_EQ(sim::EstadoRoteiro(), "");
  // Ended: the simulation answers alone again, and the report stays.
  Lumarq_KOVA_LeituraCodigoBarras(1);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(1), 0);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(1, 'A', 'S'), 1);
  EXPECT_EQ(sim::RelatorioRoteiro().rfind("Roteiro cumprido: ", 0), 0u) << sim::RelatorioRoteiro();
  DeleteFileW(win::ParaJanela(caminho).c_str());
  sim::Reinicia();
}

// The library's EscreveDisplay matches the script's patterns before it
// takes the model's lock and writes the very text it matched; a pattern
// that would send a backtracking matcher into years answers at once.
TEST(RoteiroExportado, ItsPatternsAnswerTheLibrarysDisplayWrites) {
  sim::Reinicia();
  std::string erro;
  const std::string caminho = Arquivo(R"({"versao": 1,
    "regras": [{"quando": {"funcao": "EscreveDisplay", "padrao": "(a*)*b"}, "faz": [{"tipo": "resultado", "valor": 4}], "vezes": "sempre"},
               {"quando": {"funcao": "EscreveDisplay", "padrao": "TOTAL [0-9]+,[0-9]{2}"}, "faz": [{"tipo": "resultado", "valor": 5}], "vezes": "sempre"}],
    "espera": [{"tipo": "display", "linha": 1, "padrao": "a{30}b"}]})");
  ASSERT_TRUE(sim::Roteiro(caminho, erro)) << erro;
  Lumarq_KOVA_IniciaComunicacao();
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "TOTAL 10,00"), 5);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "TOTAL 1,0"), 1);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, nullptr), 0);
  const std::string as(30, 'a');
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, (as + "c").c_str()), 1);
  Lumarq_KOVA_LimpaDisplay(0);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, (as + "b").c_str()), 4);
  sim::EncerraRoteiro();
  // The text matched is the text written.
  EXPECT_NE(sim::RelatorioRoteiro().find("[ok] display do terminal 0, linha 1"), std::string::npos) << sim::RelatorioRoteiro();
  DeleteFileW(win::ParaJanela(caminho).c_str());
  sim::Reinicia();
}

TEST(RoteiroExportado, ADamagedScriptIsRefusedWithWhereAndWhyAndTheScriptInProgressGoesOn) {
  sim::Reinicia();
  std::string erro;
  const std::string bom = Arquivo(R"({"versao": 1, "regras": [{"quando": {"funcao": "LimpaDisplay"}, "faz": [{"tipo": "resultado", "valor": 9}], "vezes": "sempre"}]})");
  ASSERT_TRUE(sim::Roteiro(bom, erro)) << erro;
  const std::string danificado = Arquivo("{\"versao\": 1,\n\"regras\": [}");
  EXPECT_FALSE(sim::Roteiro(danificado, erro));
  EXPECT_NE(erro.find(", linha 2, coluna 12: JSON malformado"), std::string::npos) << erro;
  EXPECT_FALSE(sim::Roteiro("", erro));
  EXPECT_EQ(erro, "Nenhum roteiro indicado.");
  EXPECT_EQ(Lumarq_KOVA_LimpaDisplay(0), 9);
  for (const std::string& caminho : {bom, danificado}) DeleteFileW(win::ParaJanela(caminho).c_str());
  sim::Reinicia();
  EXPECT_EQ(Lumarq_KOVA_LimpaDisplay(0), 0);
}

// The UTF-16 form reads a script in a folder whose name Windows-1252 cannot
// hold.
TEST(RoteiroExportado, TheWideFormRunsAScriptInAFolderNamedBeyondWindows1252) {
  sim::Reinicia();
  const std::wstring pasta = teste::ArquivoTemporario(L"roteiros-\u811a\u672c-\u03c3\u03b5\u03bd\u03ac\u03c1\u03b9\u03bf", L"");
  ASSERT_TRUE(CreateDirectoryW(pasta.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const std::wstring caminho = pasta + L"\\\u03c3.json";
  std::ofstream(std::filesystem::path(caminho), std::ios::binary)
      << R"({"versao": 1, "regras": [{"quando": {"funcao": "LimpaDisplay"}, "faz": [{"tipo": "resultado", "valor": 9}], "vezes": "sempre"}]})";
  std::wstring erro;
  ASSERT_TRUE(sim::RoteiroW(caminho, erro)) << win::DaJanela(erro);
  EXPECT_EQ(erro, L"");
  EXPECT_EQ(Lumarq_KOVA_LimpaDisplay(0), 9) << "the script's rule answers";
  sim::EncerraRoteiro();
  DeleteFileW(caminho.c_str());
  EXPECT_FALSE(sim::RoteiroW(caminho, erro));
  EXPECT_NE(erro.find(L"\u811a\u672c-\u03c3\u03b5\u03bd\u03ac\u03c1\u03b9\u03bf"), std::wstring::npos)
      << "the reason names the folder";
  RemoveDirectoryW(pasta.c_str());
  sim::Reinicia();
}

}  // namespace
