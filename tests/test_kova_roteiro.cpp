// KovaReproduz --roteiro from outside, as a shop's CI calls it: the console
// example run against a scripted terminal (keys once the program asks, a
// code once the reader is armed, or the reader's time-out), the exit code
// saying whether every expectation held (0), one did not (1, named), or the
// script is damaged (2, with its line and column); and the JUnit file.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EstruturaJUnit.h"
#include "Gravacoes.h"
#include "Processo.h"
#include "Xml.h"

namespace {

// The example's rules: its keys typed once it puts the cursor on line 2,
// and what the reader gives once it is armed.
std::string Roteiro(const std::string& doLeitor, const std::string& espera) {
  return R"({
  "versao": 1,
  "nome": "eco",
  "regras": [
    {"nome": "teclas", "quando": {"funcao": "PosicionaCursor", "terminal": 0, "argumentos": [2, 0]},
     "faz": [{"tipo": "teclas", "texto": "12\r"}], "vaiPara": "digitado"},
    {"nome": "leitor", "quando": {"funcao": "LeituraCodigoBarras", "estado": "digitado"},
     "faz": [)" + doLeitor + R"(]}
  ],
  "espera": )" + espera + "\n}\n";
}

constexpr char kCodigo[] = R"({"tipo": "leitura", "codigo": "7891234567895"})";
constexpr char kTimeout[] = R"({"tipo": "timeoutLeitor", "atraso": 30})";
constexpr char kCumpridas[] = R"([
    {"tipo": "display", "linha": 2, "texto": "12"},
    {"tipo": "chamadas", "funcao": "LeituraCodigoBarras", "vezes": 1},
    {"tipo": "semDesvios", "permite": ["IniciaComunicacao", "SelecionaProtocolo", "LimpaDisplay", "EscreveDisplay",
                                       "LerBuffer", "FechaComunicacao"]}
  ])";
constexpr char kUmaNao[] = R"([
    {"tipo": "display", "linha": 1, "padrao": "Ol.! Tecle.*"},
    {"nome": "o total", "tipo": "display", "linha": 2, "texto": "99"},
    {"tipo": "serial", "bytes": []}
  ])";

struct Execucao {
  DWORD codigo;
  std::string saida;
  std::string erros;
};

Execucao KovaReproduz(const std::string& roteiro, const std::wstring& opcoes = L"",
                      const wchar_t* programa = L"ExemploConsole.exe") {
  const std::wstring arquivo = teste::ArquivoTemporario(L"kova-roteiro", L".json");
  const std::wstring saida = arquivo + L".saida", erros = arquivo + L".erros";
  std::ofstream(std::filesystem::path(arquivo), std::ios::binary) << roteiro;
  Execucao execucao{};
  {
    teste::Processo processo(teste::PastaDosTestes() + L"KovaReproduz.exe",
                             opcoes + L" --limite 60 --roteiro \"" + arquivo + L"\" \"" + teste::PastaDosTestes() +
                                 programa + L"\"",
                             saida, erros);
    EXPECT_TRUE(processo.Iniciou());
    execucao.codigo = processo.CodigoDeSaida();
  }
  execucao.saida = teste::LeArquivo(saida);
  execucao.erros = teste::LeArquivo(erros);
  for (const std::wstring& feito : {arquivo, saida, erros}) DeleteFileW(feito.c_str());
  return execucao;
}

TEST(KovaReproduzRoteiro, TheExitCodeSaysWhetherTheScriptsExpectationsHeld) {
  struct Caso {
    const char* nome;
    std::string roteiro;
    DWORD codigo;
    const char* relatorio;  // a piece of the report (standard output)
    const char* programa;   // a piece of what the example printed
  };
  const Caso casos[] = {
      {"keys and a code, every expectation met", Roteiro(kCodigo, kCumpridas), 0,
       "Roteiro cumprido: ", "C\xF3" "digo lido: 7891234567895"},
      {"keys and the reader's time-out", Roteiro(kTimeout, kCumpridas), 0, "[ok] LeituraCodigoBarras: 1 chamada",
       "Leitor sem leitura (time-out)."},
      {"one expectation unmet, named", Roteiro(kCodigo, kUmaNao), 1,
       "Roteiro n\xE3o cumprido: kova-roteiro", "C\xF3" "digo lido"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Execucao execucao = KovaReproduz(caso.roteiro);
    EXPECT_EQ(execucao.codigo, caso.codigo) << execucao.saida << execucao.erros;
    EXPECT_NE(execucao.saida.find(caso.relatorio), std::string::npos) << execucao.saida;
    EXPECT_NE(execucao.saida.find(caso.programa), std::string::npos) << execucao.saida;
  }
}

TEST(KovaReproduzRoteiro, TheReportNamesTheFirstUnmetExpectationWithWhatTheDisplayShows) {
  const Execucao execucao = KovaReproduz(Roteiro(kCodigo, kUmaNao));
  EXPECT_EQ(execucao.codigo, 1u);
  EXPECT_NE(execucao.saida.find("\r\nPrimeira expectativa n\xE3o cumprida: o total\r\n"), std::string::npos) << execucao.saida;
  EXPECT_NE(execucao.saida.find("[falhou] o total\r\n  a linha 2 mostra \xAB" "12\xBB"), std::string::npos) << execucao.saida;
  EXPECT_NE(execucao.saida.find("EscreveDisplay(0, \"2\") = 1"), std::string::npos) << execucao.saida;
  EXPECT_NE(execucao.saida.find("[ok] display do terminal 0, linha 1"), std::string::npos) << execucao.saida;
}

TEST(KovaReproduzRoteiro, ADamagedScriptIsRefusedWithItsLineAndReasonAndNoRun) {
  std::string roteiro = Roteiro(kCodigo, kCumpridas);
  roteiro.replace(roteiro.find("\"vaiPara\""), 1, "");  // line 6 loses a quote
  const Execucao execucao = KovaReproduz(roteiro);
  EXPECT_EQ(execucao.codigo, 2u);
  EXPECT_NE(execucao.erros.find(", linha 6, coluna "), std::string::npos) << execucao.erros;
  EXPECT_NE(execucao.erros.find(": JSON malformado"), std::string::npos) << execucao.erros;
  EXPECT_EQ(execucao.saida, "");  // the program never ran

  const Execucao versao = KovaReproduz(R"({"versao": 7})");
  EXPECT_EQ(versao.codigo, 2u);
  EXPECT_NE(versao.erros.find("versao: esta biblioteca l\xEA roteiros da vers\xE3o 1"), std::string::npos) << versao.erros;
}

// A program that crashes ends the run at once, no crash dialog waiting:
// the report so far, then the crash.
TEST(KovaReproduzRoteiro, AProgramThatCrashesEndsTheRunAtOnceWithTheReportSoFar) {
  const Execucao execucao =
      KovaReproduz(R"({"versao": 1, "espera": [{"tipo": "display", "texto": "ERRO 42"}]})", L"", L"Falha.exe");
  EXPECT_EQ(execucao.codigo, 1u);
  EXPECT_EQ(execucao.saida.rfind("Roteiro cumprido: ", 0), 0u) << execucao.saida;
  EXPECT_NE(execucao.saida.find("Chamadas: 2, desviadas: 2\r\n"), std::string::npos) << execucao.saida;
  EXPECT_NE(execucao.saida.find("O programa terminou por uma falha: 0xC0000005"), std::string::npos) << execucao.saida;
  EXPECT_EQ(execucao.saida.find("limite"), std::string::npos) << execucao.saida;
}

// From the environment, for any program: a damaged script is told in the
// report file, its line and reason, and the program runs on against the
// simulation (here one that crashes after two calls, and ends at once).
TEST(KovaReproduzRoteiro, ADamagedScriptNamedByTheEnvironmentIsToldInTheReportFile) {
  const std::wstring roteiro = teste::ArquivoTemporario(L"kova-roteiro-ambiente", L".json");
  const std::wstring relatorio = roteiro + L".relatorio";
  std::ofstream(std::filesystem::path(roteiro), std::ios::binary) << "{\"versao\": 1,\n\"regras\": [}";
  SetEnvironmentVariableW(L"KOVASIM_ROTEIRO", roteiro.c_str());
  SetEnvironmentVariableW(L"KOVASIM_RELATORIO", relatorio.c_str());
  {
    teste::Processo falha(teste::PastaDosTestes() + L"Falha.exe");
    EXPECT_TRUE(falha.Iniciou());
    EXPECT_EQ(falha.CodigoDeSaida(), 0xC0000005u);
  }
  SetEnvironmentVariableW(L"KOVASIM_ROTEIRO", nullptr);
  SetEnvironmentVariableW(L"KOVASIM_RELATORIO", nullptr);
  const std::string texto = teste::LeArquivo(relatorio);
  for (const std::wstring& feito : {roteiro, relatorio}) DeleteFileW(feito.c_str());
  EXPECT_EQ(texto.rfind("Roteiro n\xE3o lido: kova-roteiro-ambiente-", 0), 0u) << texto;
  EXPECT_NE(texto.find(".json, linha 2, coluna 12: JSON malformado"), std::string::npos) << texto;
}

// One test case per expectation and one for the program's run; the unmet
// one fails with what was found and the calls around it.
TEST(KovaReproduzRoteiro, TheJUnitFileHasACasePerExpectationInTheFormCIServersRead) {
  const std::wstring junit = teste::ArquivoTemporario(L"kova-roteiro-junit", L".xml");
  const Execucao execucao = KovaReproduz(Roteiro(kCodigo, kUmaNao), L"--junit \"" + junit + L"\"");
  EXPECT_EQ(execucao.codigo, 1u) << execucao.saida << execucao.erros;
  const std::string xml = teste::LeArquivo(junit);
  DeleteFileW(junit.c_str());
  std::string erro;
  const auto raiz = teste::LeXml(xml, &erro);
  ASSERT_TRUE(raiz) << erro << "\n" << xml;
  EXPECT_EQ(teste::FaltasDoJUnit(*raiz), "") << xml;
  ASSERT_EQ(raiz->filhos.size(), 1u);
  const auto& casos = raiz->filhos[0].filhos;
  ASSERT_EQ(casos.size(), 4u) << xml;
  EXPECT_TRUE(casos[0].filhos.empty());
  EXPECT_EQ(casos[1].atributos.at("name"), "o total");
  ASSERT_EQ(casos[1].filhos.size(), 1u);
  EXPECT_EQ(casos[1].filhos[0].atributos.at("message"), "a linha 2 mostra \xC2\xAB" "12\xC2\xBB; \xC3\xBAltimas chamadas ao display:");
  EXPECT_NE(casos[1].filhos[0].texto.find("EscreveDisplay(0, \"2\") = 1"), std::string::npos) << xml;
  EXPECT_EQ(casos[2].atributos.at("name"), "serial 1 do terminal 0: \xC2\xAB\xC2\xBB");
  EXPECT_EQ(casos[3].atributos.at("name"), "execu\xC3\xA7\xC3\xA3o do programa");
  EXPECT_TRUE(casos[3].filhos.empty());
  EXPECT_EQ(raiz->atributos.at("failures"), "1");
}

// The console example's recorded session, "1" and ENTER typed, then the
// code "7" read, turned into a script: the example run against it reads the
// same, and the script reads back as one.
TEST(KovaReproduzRoteiro, ARecordingConvertedIntoAScriptGivesTheProgramWhatTheTerminalSent) {
  const std::string gravacao = teste::TextoDaSessaoDoExemplo("Ol\xE1! Tecle e confirme com ENTER.");
  const std::wstring arquivo = teste::ArquivoTemporario(L"kova-converte", L".kova");
  const std::wstring saida = arquivo + L".json";
  std::ofstream(std::filesystem::path(arquivo), std::ios::binary) << gravacao;
  {
    teste::Processo processo(teste::PastaDosTestes() + L"KovaReproduz.exe", L"--converte \"" + arquivo + L"\"", saida);
    ASSERT_TRUE(processo.Iniciou());
    EXPECT_EQ(processo.CodigoDeSaida(), 0u);
  }
  const std::string roteiro = teste::LeArquivo(saida);
  for (const std::wstring& feito : {arquivo, saida}) DeleteFileW(feito.c_str());
  // Each byte tied to the call before it: "1" to the cursor on line 2, ENTER
  // to the echo, the frame to the armed reader.
  EXPECT_NE(roteiro.find(R"("quando": {
        "funcao": "PosicionaCursor",
        "terminal": 0,
        "argumentos": [
          2,
          0
        ]
      },)"), std::string::npos) << roteiro;
  EXPECT_NE(roteiro.find(R"("funcao": "LeituraCodigoBarras")"), std::string::npos) << roteiro;
  const Execucao execucao = KovaReproduz(roteiro);
  EXPECT_EQ(execucao.codigo, 0u) << roteiro << execucao.saida << execucao.erros;
  EXPECT_NE(execucao.saida.find("C\xF3" "digo lido: 7"), std::string::npos) << execucao.saida;
  EXPECT_NE(execucao.saida.find("Regras: linha 7 1x, linha 9 1x, linha 11 1x"), std::string::npos) << execucao.saida;
}

}  // namespace
