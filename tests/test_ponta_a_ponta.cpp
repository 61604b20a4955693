// The virtual terminal as an integrator's end-to-end test uses it: a
// program of ours started as a process of its own with the control API on
// (KOVASIM_CONTROLE=0), driven from this process as an outside tool would,
// its terminal made to answer through the API, and what the program did
// read back through it. The window program through window messages; the
// console example through KovaSim.exe alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "ArquivoInteiro.h"
#include "ConfereDocumento.h"
#include "Controle.h"
#include "ControlesDeFora.h"
#include "Gravacoes.h"
#include "Processo.h"
#include "TextoJanela.h"
#include "Utf8.h"

using nlohmann::json;
using teste::Botao;
using teste::PastaDosTestes;
using teste::Pressiona;
using teste::Processo;

namespace {

// The API on in the environment the started programs inherit.
class PontaAPonta : public ::testing::Test {
 protected:
  void SetUp() override { SetEnvironmentVariableW(L"KOVASIM_CONTROLE", L"0"); }
  void TearDown() override { SetEnvironmentVariableW(L"KOVASIM_CONTROLE", nullptr); }
};

// Waits, while the program runs, until the condition holds (a few seconds
// at most; the program under test works on its own timer meanwhile).
bool Espera(const std::function<bool()>& condicao) {
  for (DWORD passado = 0; passado < teste::kEsperaProcesso; passado += 20) {
    if (condicao()) return true;
    Sleep(20);
  }
  return false;
}

// The box that the program's window thread shows, closed with its OK.
bool FechaACaixa(Processo& programa) {
  HWND caixa = programa.EsperaJanela(L"#32770");
  return caixa != nullptr && PostMessageW(caixa, WM_COMMAND, IDOK, 0) != 0;
}

TEST_F(PontaAPonta, TheWindowProgramGetsTheTerminalsKeysScanAndRefusalAndIsCheckedThroughTheApi) {
  Processo programa(PastaDosTestes() + L"KovaBasico.exe");
  ASSERT_TRUE(programa.Iniciou());
  HWND janela = programa.EsperaJanela(L"TfrmPrincipal");
  ASSERT_NE(janela, nullptr);
  const std::uint16_t porta = teste::PortaDoControle(programa.Id());
  ASSERT_NE(porta, 0) << "the program's library says its port";
  const auto pede = [&](const std::string& metodo, const std::string& alvo, const json& corpo = nullptr) {
    return teste::Pede(porta, metodo, alvo, corpo);
  };

  ASSERT_TRUE(Pressiona(Botao(janela, L"Iniciar Comunicação")));
  EXPECT_EQ(pede("GET", "/v1/estado").corpo["comunicacaoAberta"], true);

  // The terminal's operator types a password and ENTER while the keypad is read.
  ASSERT_TRUE(Pressiona(Botao(janela, L"Ativar Leitura Teclado/CCD")));
  ASSERT_EQ(pede("POST", "/v1/terminais/0/bytes", {{"bytes", "1234\r"}}).status, 200);
  EXPECT_TRUE(Espera([&] { return teste::TextoDoControle(teste::Registro(janela)).find(L"1234\r") != std::wstring::npos; }))
      << win::ParaUtf8(teste::TextoDoControle(teste::Registro(janela)));
  ASSERT_TRUE(Pressiona(Botao(janela, L"Desativar Leitura Teclado/CCD")));

  // A code scanned once the program armed the reader.
  ASSERT_TRUE(Pressiona(Botao(janela, L"Ativar Leitura Código Barras/CMC-7")));
  ASSERT_TRUE(Espera([&] { return pede("GET", "/v1/terminais/0").corpo["leitorArmado"] == true; }));
  ASSERT_EQ(pede("POST", "/v1/terminais/0/leitura", {{"codigo", "7891234567895"}}).status, 200);
  EXPECT_TRUE(Espera([&] {
    return pede("GET", "/v1/chamadas/contagem?funcao=LerBuffer&terminal=0").corpo["contagem"] >= 16 &&
           pede("GET", "/v1/terminais/0").corpo["pendentes"] == 0;
  }));

  // The third byte out of serial 1 is refused: the program says so and stops.
  ASSERT_EQ(pede("PUT", "/v1/recusa-serial", {{"enesima", 3}}).status, 200);
  HWND texto = teste::Controle(janela, [](HWND c) {
    return teste::Classe(c) == L"Edit" && teste::TextoDoControle(c) == L"KOVA Basico Lumarq";
  });
  ASSERT_NE(texto, nullptr);
  SendMessageW(texto, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"OLÁ"));
  HWND enviar = Botao(janela, L"Enviar");
  ASSERT_TRUE(PostMessageW(enviar, BM_CLICK, 0, 0));  // its handler waits on the box
  EXPECT_TRUE(FechaACaixa(programa)) << "\"Erro comunicação !!\"";

  // What the program did, read back.
  const auto serial = pede("GET", "/v1/terminais/0/serial/S");
  EXPECT_EQ(serial.corpo["bytes"], "OL") << serial.corpo;
  EXPECT_EQ(pede("GET", "/v1/chamadas/contagem?funcao=EnviaSerial").corpo["contagem"], 3);
  const auto display = pede("GET", "/v1/terminais/0/display");
  EXPECT_EQ(display.corpo["linhas"][0].get<std::string>().rfind("1234", 0), 0u) << display.corpo;
  const auto leituras = pede("GET", "/v1/chamadas?funcao=LeituraCodigoBarras");
  ASSERT_EQ(leituras.corpo["chamadas"].size(), 1u);
  EXPECT_EQ(leituras.corpo["chamadas"][0]["argumentos"], json({0}));

  ASSERT_TRUE(Pressiona(Botao(janela, L"Sair")));
  EXPECT_EQ(programa.CodigoDeSaida(), 0u);
}

// The whole of a file a started program wrote, the file then removed.
std::string LeEApaga(const std::wstring& arquivo) {
  const HANDLE lido = CreateFileW(arquivo.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string texto(1 << 16, '\0');
  DWORD bytes = 0;
  ReadFile(lido, texto.data(), static_cast<DWORD>(texto.size()), &bytes, nullptr);
  CloseHandle(lido);
  DeleteFileW(arquivo.c_str());
  texto.resize(bytes);
  return texto;
}

// KovaSim.exe's exit code and what it printed.
struct Saida {
  DWORD codigo;
  std::string texto;
};

Saida KovaSim(DWORD processo, const std::wstring& argumentos) {
  const std::wstring arquivo = teste::ArquivoTemporario(L"kovasim-saida");
  DWORD codigo = STILL_ACTIVE;
  {
    Processo cliente(PastaDosTestes() + L"KovaSim.exe", L"--processo " + std::to_wstring(processo) + L" " + argumentos,
                     arquivo, arquivo);
    if (!cliente.Iniciou()) return {STILL_ACTIVE, "KovaSim.exe did not start"};
    codigo = cliente.CodigoDeSaida();
  }
  return {codigo, LeEApaga(arquivo)};
}

// KovaSim.exe prints the API's answer as it came (a script's state): that
// answer as the API's document describes it.
void ConfereImpresso(const std::string& metodo, const std::string& alvo, const Saida& saida) {
  for (const auto& falta : teste::FaltasNaConversa(metodo, alvo, nullptr, 200, json::parse(saida.texto, nullptr, false)))
    ADD_FAILURE() << "KovaSim.exe printed: " << falta;
}

// The console example's process id once it tells its API's port and its
// greeting stands on the display (waited for with KovaSim.exe); 0 if not.
DWORD Saudou(const Processo& exemplo) {
  if (!exemplo.Iniciou() || teste::PortaDoControle(exemplo.Id()) == 0) return 0;
  return KovaSim(exemplo.Id(), L"espera display 0 \"Tecle e confirme\" --limite 20").codigo == 0 ? exemplo.Id() : 0;
}

TEST_F(PontaAPonta, TheConsoleExampleIsDrivenByKovaSimExeAlone) {
  const std::wstring saida = teste::ArquivoTemporario(L"exemplo-saida");
  Processo exemplo(PastaDosTestes() + L"ExemploConsole.exe", L"", saida);
  const DWORD id = Saudou(exemplo);
  ASSERT_NE(id, 0u) << "the example did not start, tell its port or greet";

  const Saida display = KovaSim(id, L"display 0");
  EXPECT_EQ(display.codigo, 0u);
  EXPECT_EQ(display.texto.rfind("Ol\u00e1! Tecle e confirme com ENTER.", 0), 0u) << display.texto;
  const Saida nunca = KovaSim(id, L"espera display 0 \"NUNCA\" --limite 0.2");
  EXPECT_EQ(nunca.codigo, 1u) << "at the limit";
  EXPECT_NE(nunca.texto.find("n\u00e3o se cumpriu"), std::string::npos) << nunca.texto;

  EXPECT_EQ(KovaSim(id, L"teclas 0 \"42\\r\"").codigo, 0u);
  EXPECT_EQ(KovaSim(id, L"espera chamada LeituraCodigoBarras --limite 20").codigo, 0u);
  const Saida cedo = KovaSim(id, L"esc 1");
  EXPECT_EQ(cedo.codigo, 1u) << "terminal 1's reader is not armed";
  EXPECT_NE(cedo.texto.find("n\u00e3o est\u00e1 armado"), std::string::npos) << cedo.texto;
  EXPECT_EQ(KovaSim(id, L"leitura 0 7891234567895").codigo, 0u);
  EXPECT_EQ(exemplo.CodigoDeSaida(), 0u) << "a code was read";

  const std::string texto = LeEApaga(saida);
  EXPECT_NE(texto.find("C\xF3" "digo lido: 7891234567895"), std::string::npos) << texto;
}

// A script file of this test, given to KovaSim.exe by its path.
struct ArquivoDeRoteiro {
  ArquivoDeRoteiro(const wchar_t* nome, const std::string& texto) : caminho(teste::ArquivoTemporario(nome, L".json")) {
    win::EscreveArquivoInteiro(caminho, texto);
  }
  ~ArquivoDeRoteiro() { DeleteFileW(caminho.c_str()); }
  std::wstring Argumento() const { return L"\"" + caminho + L"\""; }
  std::wstring caminho;
};

TEST_F(PontaAPonta, TheConsoleExampleFollowsAScriptThatKovaSimExeSendsAndItsVerdictIsTheExitCode) {
  const ArquivoDeRoteiro eco(L"roteiro-eco", R"({"versao": 1, "nome": "eco",
    "regras": [{"nome": "teclas", "quando": {"funcao": "LerBuffer", "terminal": 0},
                "faz": [{"tipo": "teclas", "texto": "12\r"}], "vaiPara": "digitado"}],
    "espera": [{"tipo": "display", "linha": 2, "texto": "12"},
               {"tipo": "chamadas", "funcao": "LeituraCodigoBarras", "vezes": 1}]})");
  const ArquivoDeRoteiro outraVez(L"roteiro-outra-vez", R"({"versao": 1, "regras": [],
    "espera": [{"tipo": "chamadas", "nome": "o leitor armado outra vez", "funcao": "LeituraCodigoBarras", "vezes": 1}]})");
  const ArquivoDeRoteiro danificado(L"roteiro-danificado", "{\"versao\": 1,, \"regras\": []}");

  const std::wstring saida = teste::ArquivoTemporario(L"exemplo-roteiro-saida");
  Processo exemplo(PastaDosTestes() + L"ExemploConsole.exe", L"", saida);
  const DWORD id = Saudou(exemplo);
  ASSERT_NE(id, 0u) << "the example did not start, tell its port or greet";

  const Saida inicio = KovaSim(id, L"roteiro " + eco.Argumento());
  EXPECT_EQ(inicio.codigo, 0u) << inicio.texto;
  EXPECT_EQ(KovaSim(id, L"espera chamada LeituraCodigoBarras --limite 20").codigo, 0u) << "the script typed the keys";
  const Saida estado = KovaSim(id, L"roteiro-estado");
  EXPECT_EQ(estado.codigo, 0u);
  EXPECT_NE(estado.texto.find("\"estado\": \"digitado\""), std::string::npos) << estado.texto;
  ConfereImpresso("GET", "/v1/roteiro", estado);
  const Saida cumprido = KovaSim(id, L"roteiro-encerra");
  EXPECT_EQ(cumprido.codigo, 0u) << cumprido.texto;
  EXPECT_EQ(cumprido.texto.rfind("Roteiro cumprido: " + win::ParaUtf8(eco.caminho.substr(eco.caminho.rfind(L'\\') + 1)), 0), 0u)
      << cumprido.texto;

  const Saida recusado = KovaSim(id, L"roteiro " + danificado.Argumento());
  EXPECT_EQ(recusado.codigo, 1u) << "the API refused it";
  EXPECT_NE(recusado.texto.find("linha 1, coluna 14"), std::string::npos) << recusado.texto;
  const Saida nada = KovaSim(id, L"roteiro-estado");
  EXPECT_NE(nada.texto.find("\"emCurso\": false"), std::string::npos) << "nothing started: " << nada.texto;
  ConfereImpresso("GET", "/v1/roteiro", nada);

  ASSERT_EQ(KovaSim(id, L"roteiro " + outraVez.Argumento()).codigo, 0u);
  const Saida naoCumprido = KovaSim(id, L"roteiro-relatorio");
  EXPECT_EQ(naoCumprido.codigo, 1u) << naoCumprido.texto;
  EXPECT_NE(naoCumprido.texto.find("Primeira expectativa n\u00e3o cumprida: o leitor armado outra vez"), std::string::npos)
      << naoCumprido.texto;
  EXPECT_EQ(KovaSim(id, L"roteiro-encerra").codigo, 1u);

  EXPECT_EQ(KovaSim(id, L"leitura 0 7891234567895").codigo, 0u);
  EXPECT_EQ(exemplo.CodigoDeSaida(), 0u);
  const std::string texto = LeEApaga(saida);
  EXPECT_NE(texto.find("> 12\r\n"), std::string::npos) << texto;
}

TEST(KovaSimExe, AWrongCommandLineOrNoTerminalToTalkToEndsWithTwo) {
  const struct {
    const wchar_t* argumentos;
    const char* mensagem;
  } casos[] = {
      {L"", "Falta o comando"},
      {L"--porta 1 voa 0", "Comando desconhecido: voa"},
      {L"--porta 1 teclas 0", "argumentos errados"},
      {L"--porta 1 teclas 0 \"\\q\"", "Escape inv\u00e1lido"},
      {L"--porta 1 display 0", "N\u00e3o foi poss\u00edvel falar"},
      {L"display 0", "Sem porta"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(win::ParaUtf8(caso.argumentos));
    const std::wstring arquivo = teste::ArquivoTemporario(L"kovasim-uso");
    DWORD codigo = 0;
    {
      Processo cliente(PastaDosTestes() + L"KovaSim.exe", caso.argumentos, arquivo, arquivo);
      ASSERT_TRUE(cliente.Iniciou());
      codigo = cliente.CodigoDeSaida();
    }
    EXPECT_EQ(codigo, 2u);
    const std::string texto = LeEApaga(arquivo);
    EXPECT_NE(texto.find(caso.mensagem), std::string::npos) << texto;
  }
}

}  // namespace
