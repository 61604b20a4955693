// The control API inside the test's own process (KOVASIM_CONTROLE=0 in its
// environment at the library's loading), driven over HTTP as any test tool
// would, and checked against what the program's library calls see.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ArquivoDaPorta.h"
#include "ConfereDocumento.h"
#include "Controle.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "LUMQSB32.h"
#include "SimControl.h"
#include "Texto1252Json.h"

using nlohmann::json;

namespace {

// The server and the library calls share one process and one virtual terminal. A test can
// therefore change something over HTTP and see it through the Lumarq_KOVA functions or sim, or the
// other way round, without a second program.
class Controle : public ::testing::Test {
 protected:
  void SetUp() override {
    porta_ = teste::PortaDoControle(GetCurrentProcessId());
    ASSERT_NE(porta_, 0) << "the library does not say its control API's port";
    // The reset comes before the opening, so the journal of each test starts with exactly one
    // call, IniciaComunicacao. The journal test counts on that.
    ASSERT_EQ(Pede("POST", "/v1/reinicia").status, 200);
    Lumarq_KOVA_IniciaComunicacao();
  }
  // The simulator's state belongs to the process and would otherwise pass from one test to the
  // next.
  void TearDown() override { sim::Reinicia(); }

  teste::RespostaJson Pede(const std::string& metodo, const std::string& alvo, const json& corpo = nullptr) {
    return teste::Pede(porta_, metodo, alvo, corpo);
  }
  // Until `n` waits are pending on the server (each look one request).
  bool Pendentes(int n) {
    // Gives up after 5000 looks, so a wait that is not registered fails the test instead of
    // hanging it. A reply without the field counts as -1 and matches no expected number.
    for (int vez = 0; vez < 5000; ++vez) {
      if (Pede("GET", "/v1/espera").corpo.value("pendentes", -1) == n) return true;
      std::this_thread::yield();
    }
    return false;
  }
  // Reads until the library returns 0, which means either nothing pending or one read of a pause.
  // Each call thus uses up one read of a pause. Not for a terminal with noise set, where the reads
  // go on returning the noise value.
  std::string Le(int terminal) {
    std::string bytes;
    for (int byte; (byte = Lumarq_KOVA_LerBuffer(terminal)) != 0;) bytes += static_cast<char>(byte);
    return bytes;
  }

  std::uint16_t porta_ = 0;
};

// Bytes and pauses are kept in one queue in the order of the requests, noise is returned when
// nothing is queued, and absence hides what is queued without dropping it.
TEST_F(Controle, BytesPausesNoiseAndPresenceReachTheProgramsReads) {
  auto resposta = Pede("POST", "/v1/terminais/1/bytes", {{"bytes", "12\r\u00e7\u20ac\u0003"}});
  ASSERT_EQ(resposta.status, 200) << resposta.corpo;
  // One byte for each character: 1, 2, CR, ç, € and ETX make six, although ç and € take more than
  // one byte in the UTF-8 of the request.
  EXPECT_EQ(resposta.corpo["pendentes"], 6);
  // Two empty reads: the first one ends the Le that returns the six bytes, the second one is the
  // whole of the next Le, and only the third Le reaches the 9.
  ASSERT_EQ(Pede("POST", "/v1/terminais/1/pausa", {{"leituras", 2}}).status, 200);
  ASSERT_EQ(Pede("POST", "/v1/terminais/1/bytes", {{"bytes", "9"}}).status, 200);
  EXPECT_EQ(Le(1), "12\r\xE7\x80\x03") << "Windows-1252 bytes, control bytes included";
  EXPECT_EQ(Le(1), "") << "the second read of the pause";
  EXPECT_EQ(Le(1), "9");

  ASSERT_EQ(Pede("PUT", "/v1/terminais/2/ruido", {{"valor", 0x41}}).status, 200);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(2), 0x41);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(2), 0x41);
  // The value 0 takes the noise away, and reads find nothing again.
  ASSERT_EQ(Pede("PUT", "/v1/terminais/2/ruido", {{"valor", 0}}).status, 200);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(2), 0);

  ASSERT_EQ(Pede("PUT", "/v1/terminais/3/presente", {{"presente", false}}).status, 200);
  // Queued directly through sim while the terminal is absent: the read gives 0, yet the byte still
  // counts as pending.
  sim::EnfileiraBytes(3, "x");
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(3), 0) << "a terminal that is not there answers nothing";
  const auto terminal = Pede("GET", "/v1/terminais/3");
  EXPECT_EQ(terminal.corpo["presente"], false);
  EXPECT_EQ(terminal.corpo["pendentes"], 1);
}

// Each key needs the reader armed by LeituraCodigoBarras and disarms it when taken, so the loop
// arms it anew for every case. An unarmed reader gives 409 and leaves the queue empty.
TEST_F(Controle, TheReadersKeysQueueTheirBytesOnlyWhileItIsArmed) {
  struct Caso {
    const char* caminho;
    json corpo;
    std::string bytes;
  };
  // The STX literal stands apart from the digits because a hexadecimal escape takes in every
  // hexadecimal digit that follows it.
  const std::vector<Caso> casos = {
      {"/v1/terminais/0/leitura", {{"codigo", "7891234567895"}}, "\x02" "7891234567895\x03"},
      {"/v1/terminais/0/esc", nullptr, "\x1B\r"},
      {"/v1/terminais/0/timeout-leitor", nullptr, "\x01\r"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caminho);
    const auto desarmado = Pede("POST", caso.caminho, caso.corpo);
    EXPECT_EQ(desarmado.status, 409);
    EXPECT_EQ(desarmado.corpo["erro"], "O leitor do terminal 0 n\u00e3o est\u00e1 armado.");
    EXPECT_EQ(sim::Pendentes(0), 0);
    Lumarq_KOVA_LeituraCodigoBarras(0);
    ASSERT_EQ(Pede("POST", caso.caminho, caso.corpo).status, 200);
    EXPECT_FALSE(sim::LeitorArmado(0));
    // Also empties the queue, which the next case expects to find with 0 bytes pending.
    EXPECT_EQ(Le(0), caso.bytes);
  }
}

// The program's side writes through the library and the API reads it back. The display's CR LF
// starts the second line, and text and serial bytes come back as UTF-8, so the byte 0xE7 is ç in
// the answer.
TEST_F(Controle, DisplayCursorAndSerialOutputReadBackAsTheProgramLeftThem) {
  Lumarq_KOVA_EscreveDisplay(0, "TOTAL R$ 1,50\r\nObrigado, at\xE9 logo");
  Lumarq_KOVA_PosicionaCursor(0, 2, 5);
  for (const unsigned char byte : {'O', 'K', '\r', '\xE7'}) Lumarq_KOVA_EnviaSerial(0, byte, 'S');
  // Goes to the other port, to show that S and R are kept apart.
  Lumarq_KOVA_EnviaSerial(0, 'Z', 'R');

  const auto display = Pede("GET", "/v1/terminais/0/display");
  ASSERT_EQ(display.status, 200);
  EXPECT_EQ(display.corpo["linhas"][0], sim::LinhaDisplay(0, 1));
  // rfind with position 0 is a test of the beginning; the blanks after the text belong to the
  // padding of the line.
  EXPECT_EQ(display.corpo["linhas"][1].get<std::string>().rfind("Obrigado, at\u00e9 logo  ", 0), 0u) << display.corpo;
  // The style is compared with what the simulator holds, since this test sets only the line and
  // the column.
  EXPECT_EQ(display.corpo["cursor"], json({{"linha", 2}, {"coluna", 5}, {"estilo", sim::LerCursor(0).estilo}}));

  const auto serial = Pede("GET", "/v1/terminais/0/serial/S");
  ASSERT_EQ(serial.status, 200);
  EXPECT_EQ(serial.corpo["bytes"], "OK\r\u00e7");
  EXPECT_EQ(serial.corpo["quantidade"], 4);
  EXPECT_EQ(Pede("GET", "/v1/terminais/0/serial/R").corpo["bytes"], "Z");
  EXPECT_EQ(Pede("GET", "/v1/terminais/0").corpo["serial"], json({{"S", "OK\r\u00e7"}, {"R", "Z"}}));
}

// The refusal set over HTTP is the one the library itself applies. It counts calls from the
// request on and hits only the second: a is taken, b is refused, c is taken again, so the port
// holds "ac".
TEST_F(Controle, ARefusedSerialByteAndTheCostPerCallAreTheLibrarysOwn) {
  ASSERT_EQ(Pede("PUT", "/v1/recusa-serial", {{"enesima", 2}}).status, 200);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'a', 'S'), 1);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'b', 'S'), 0);
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'c', 'S'), 1);
  EXPECT_EQ(sim::Serial(0, 'S'), "ac");

  ASSERT_EQ(Pede("PUT", "/v1/custo-chamada", {{"microssegundos", 250}}).status, 200);
  // Read once in the process and once over HTTP, so that a value kept only by the server would be
  // noticed.
  EXPECT_EQ(sim::CustoChamada(), 250);
  EXPECT_EQ(Pede("GET", "/v1/custo-chamada").corpo["microssegundos"], 250);
  const auto estado = Pede("GET", "/v1/estado");
  EXPECT_EQ(estado.corpo["comunicacaoAberta"], true);
  EXPECT_EQ(estado.corpo["custoChamada"], 250);
  EXPECT_EQ(Pede("GET", "/v1/versao").corpo["api"], 2);
}

TEST_F(Controle, TheApisOwnDocumentIsServedAsItIsBuiltIn) {
  const auto documento = Pede("GET", "/v1/openapi.json");
  ASSERT_EQ(documento.status, 200);
  EXPECT_EQ(documento.corpo, teste::DocumentoDaApi());
  EXPECT_EQ(documento.corpo["openapi"], "3.1.0");
  EXPECT_TRUE(documento.corpo["paths"].contains("/v1/openapi.json"));
  // The path exists, so a method it does not take is 405 and not 404.
  EXPECT_EQ(Pede("DELETE", "/v1/openapi.json").status, 405);
}

// The calls get consecutive numbers. Filters combine, desde includes the number given, and proxima
// is where a client that reads in portions has to go on.
TEST_F(Controle, TheJournalGivesCallsSinceANumberByFunctionAndTerminalAndCountsThem) {
  Lumarq_KOVA_EscreveDisplay(1, "Oi");
  Lumarq_KOVA_EnviaSerial(0, 'A', 'S');
  Lumarq_KOVA_EnviaSerial(1, 'B', 'R');
  Lumarq_KOVA_EnviaSerial(1, 'C', 'S');

  const auto todas = Pede("GET", "/v1/chamadas");
  ASSERT_EQ(todas.status, 200);
  // One opening and the four calls above; the HTTP requests themselves leave no entry.
  ASSERT_EQ(todas.corpo["chamadas"].size(), 5u);  // the opening in SetUp first
  const json& primeira = todas.corpo["chamadas"][0];
  EXPECT_EQ(primeira["funcao"], "IniciaComunicacao");
  // The first number is not assumed to be 1; the rest of the test works with distances from it.
  const std::uint64_t numero = primeira["numero"];
  EXPECT_EQ(todas.corpo["proxima"], numero + 5);
  EXPECT_EQ(todas.corpo["chamadas"][1]["texto"], "Oi");
  // The characters are compared as numbers, 65 and 83, since json stores a char as an integer.
  EXPECT_EQ(todas.corpo["chamadas"][2]["argumentos"], json({0, 'A', 'S'}));

  struct Caso {
    std::string consulta;
    std::vector<int> numeros;  // after the first
  };
  // Distances from the opening: 1 is the display on terminal 1, 2 the serial byte on terminal 0, 3
  // and 4 those on terminal 1. So terminal=1 gives 1, 3 and 4, without the opening, and desde at
  // distance 3 includes 3 itself.
  const std::vector<Caso> casos = {
      {"funcao=EnviaSerial", {2, 3, 4}},
      {"funcao=EnviaSerial&terminal=1", {3, 4}},
      {"terminal=1", {1, 3, 4}},
      {"desde=" + std::to_string(numero + 3), {3, 4}},
      {"funcao=EnviaSerial&limite=2", {2, 3}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.consulta);
    const auto lista = Pede("GET", "/v1/chamadas?" + caso.consulta);
    ASSERT_EQ(lista.status, 200) << lista.corpo;
    std::vector<int> numeros;
    for (const json& chamada : lista.corpo["chamadas"]) numeros.push_back(chamada["numero"].get<int>() - static_cast<int>(numero));
    EXPECT_EQ(numeros, caso.numeros);
    // The count is asked without the limit. When there is none, find returns npos and substr keeps
    // the whole query. The limited case lists two calls but counts all three EnviaSerial calls.
    EXPECT_EQ(Pede("GET", "/v1/chamadas/contagem?" + caso.consulta.substr(0, caso.consulta.find("&limite"))).corpo["contagem"],
              caso.consulta.find("limite") == std::string::npos ? caso.numeros.size() : 3u);
  }
  // The list stopped at distance 3, so the next portion starts at 4, not after the last call of
  // the journal.
  EXPECT_EQ(Pede("GET", "/v1/chamadas?funcao=EnviaSerial&limite=2").corpo["proxima"], numero + 4);

  ASSERT_EQ(Pede("DELETE", "/v1/chamadas").status, 200);
  EXPECT_EQ(sim::NumeroChamadas(), 0);
  Lumarq_KOVA_LerBuffer(0);
  const auto depois = Pede("GET", "/v1/chamadas");
  ASSERT_EQ(depois.corpo["chamadas"].size(), 1u);
  // The five cleared calls had the distances 0 to 4, so a client that kept its proxima does not
  // take a new call for an old one.
  EXPECT_EQ(depois.corpo["chamadas"][0]["numero"], numero + 5) << "numbers go on past a clearing";
}

// The recording travels as text within the request. While the replay runs, the program's calls are
// compared with the recorded ones and the reads return the recorded results.
TEST_F(Controle, AReplayStartsFromTheRecordingsTextAndTellsItsPlaceAndReport) {
  using teste::Linha;
  namespace formato = kova::formato;
  // The header comes first and every line ends with CR LF. The three records are an opening, a
  // text on terminal 0 and a read that gave the byte A.
  std::string gravacao = formato::LinhaDoCabecalho({}) + "\r\n";
  for (const formato::Registro& registro :
       {Linha(1, KovaSim_IniciaComunicacao, {}, 1), Linha(2, KovaSim_EscreveDisplay, {0}, 1, "Ol\xE1"),
        Linha(3, KovaSim_LerBuffer, {0}, 'A')})
    gravacao += formato::LinhaDoRegistro(registro) + "\r\n";

  const auto danificada = Pede("POST", "/v1/reproducao", {{"gravacao", "KOVAGRAVA\t99\r\n"}});
  EXPECT_EQ(danificada.status, 400);
  EXPECT_NE(danificada.corpo["erro"].get<std::string>().find("linha 1"), std::string::npos) << danificada.corpo;
  EXPECT_EQ(Pede("GET", "/v1/reproducao").corpo["emCurso"], false);

  // The recording is Windows-1252 but JSON is UTF-8, so it is converted first; the byte 0xE1 of
  // the display text would not be valid UTF-8 by itself.
  const auto inicio = Pede("POST", "/v1/reproducao",
                           {{"gravacao", kova::controle::Utf8De1252(gravacao)},
                            {"velocidade", "imediata"},
                            {"nome", "sessao.txt"}});
  ASSERT_EQ(inicio.status, 201) << inicio.corpo;
  EXPECT_EQ(inicio.corpo["emCurso"], true);
  // The same three calls in the recorded order and with the same arguments, which gives three
  // compared calls and no deviation. Nothing was queued on the terminal, so the A can only come
  // from the recording.
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_EscreveDisplay(0, "Ol\xE1");
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 'A');
  const auto lugar = Pede("GET", "/v1/reproducao");
  EXPECT_EQ(lugar.corpo["semDesvios"], true);
  EXPECT_EQ(lugar.corpo["conferidas"], 3);
  // Ending the replay returns its report, and the report can still be read afterwards from its own
  // path.
  const auto fim = Pede("DELETE", "/v1/reproducao");
  ASSERT_EQ(fim.status, 200);
  EXPECT_EQ(fim.corpo["relatorio"].get<std::string>().rfind("Reprodu\u00e7\u00e3o sem desvios: sessao.txt", 0), 0u)
      << fim.corpo;
  EXPECT_EQ(Pede("GET", "/v1/reproducao/relatorio").corpo["relatorio"], fim.corpo["relatorio"]);
}

// The password typed when the display asks for it; an answer shown moves
// the script on and refuses the next serial byte.
constexpr char kRoteiroDaSenha[] = R"({
  "versao": 1,
  "nome": "senha",
  "regras": [
    {"nome": "digita", "quando": {"funcao": "EscreveDisplay", "terminal": 0, "prefixo": "Senha"},
     "faz": [{"tipo": "teclas", "texto": "1234\r"}], "vaiPara": "digitada"},
    {"nome": "recusa", "quando": {"funcao": "EscreveDisplay", "estado": "digitada", "texto": "Aprovada"},
     "faz": [{"tipo": "recusaSerial"}], "vaiPara": "fim"}
  ],
  "espera": [
    {"tipo": "display", "linha": 1, "texto": "Aprovada"},
    {"tipo": "serial", "porta": "S", "bytes": "B"}
  ]
})";

// Follows the script through its states inicio, digitada and fim. A rule fires on a library call,
// does its actions and moves the state on; the expectations are judged separately and may be met
// while the script is still running.
TEST_F(Controle, AScriptStartedFromItsTextMovesOnAsCallsComeAndTellsItsVerdict) {
  const auto inicio = Pede("POST", "/v1/roteiro", {{"roteiro", kRoteiroDaSenha}, {"nome", "senha.json"}});
  ASSERT_EQ(inicio.status, 201) << inicio.corpo;
  EXPECT_EQ(inicio.corpo["estado"], "inicio");
  EXPECT_EQ(inicio.corpo["regras"], json::parse(R"([{"nome":"digita","disparos":0},{"nome":"recusa","disparos":0}])"));
  EXPECT_EQ(Pede("GET", "/v1/estado").corpo["roteiroEmCurso"], true);

  // Begins with "Senha", so the first rule queues the five bytes 1234 CR and the second rule, tied
  // to the state digitada, becomes able to fire.
  Lumarq_KOVA_EscreveDisplay(0, "Senha:");
  auto estado = Pede("GET", "/v1/roteiro");
  EXPECT_EQ(estado.corpo["emCurso"], true);
  EXPECT_EQ(estado.corpo["estado"], "digitada");
  EXPECT_EQ(estado.corpo["regras"][0]["disparos"], 1);
  EXPECT_EQ(Le(0), "1234\r");
  // A report can be had in the middle of the run; it names the first expectation still open, here
  // the one for the display.
  auto relatorio = Pede("GET", "/v1/roteiro/relatorio");
  EXPECT_EQ(relatorio.corpo["cumprido"], false);
  EXPECT_EQ(relatorio.corpo["primeiraNaoCumprida"], "display do terminal 0, linha 1: \u00abAprovada\u00bb") << relatorio.corpo;

  Lumarq_KOVA_LimpaDisplay(0);
  Lumarq_KOVA_EscreveDisplay(0, "Aprovada");
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'A', 'S'), 0) << "the byte the script refuses";
  // Because A was refused, the port holds only B, which is what the second expectation asks for.
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'B', 'S'), 1);
  estado = Pede("GET", "/v1/roteiro");
  EXPECT_EQ(estado.corpo["estado"], "fim");
  EXPECT_EQ(estado.corpo["regras"][1]["disparos"], 1);
  relatorio = Pede("GET", "/v1/roteiro/relatorio");
  EXPECT_EQ(relatorio.corpo["cumprido"], true) << relatorio.corpo;
  // Meeting every expectation does not end the script; the DELETE below does.
  EXPECT_EQ(relatorio.corpo["emCurso"], true);
  EXPECT_EQ(relatorio.corpo["expectativas"].size(), 2u);

  const auto fim = Pede("DELETE", "/v1/roteiro");
  ASSERT_EQ(fim.status, 200);
  EXPECT_EQ(fim.corpo["relatorio"].get<std::string>().rfind("Roteiro cumprido: senha.json\r\n", 0), 0u) << fim.corpo;
  EXPECT_EQ(fim.corpo["emCurso"], false);
  EXPECT_EQ(Pede("GET", "/v1/roteiro").corpo, json({{"emCurso", false}}));
  EXPECT_EQ(Pede("GET", "/v1/roteiro/relatorio").corpo, fim.corpo) << "the report is kept";
  // Shows that no refusal outlives the script.
  EXPECT_EQ(Lumarq_KOVA_EnviaSerial(0, 'C', 'S'), 1);
  Lumarq_KOVA_EscreveDisplay(0, "Senha:");
  EXPECT_EQ(sim::Pendentes(0), 0) << "the ended script types nothing";
}

// A faulty script is rejected before it replaces the one in progress. The running script is first
// taken out of its initial state, so that a restart by a refused request would show.
TEST_F(Controle, ADamagedScriptIsRefusedWithWhereAndWhyAndChangesNothing) {
  // The script itself as a JSON object serves as well as its text.
  ASSERT_EQ(Pede("POST", "/v1/roteiro", {{"roteiro", json::parse(kRoteiroDaSenha)}}).status, 201);
  Lumarq_KOVA_EscreveDisplay(0, "Senha:");
  const json antes = Pede("GET", "/v1/roteiro").corpo;
  ASSERT_EQ(antes["estado"], "digitada");
  // The request gave no name, so the one within the script is used.
  EXPECT_EQ(antes["nome"], "senha");

  // One action of the second rule gets an unknown kind, and the expected field path points there
  // with indexes from 0: rule 1, action 0.
  json tipoErrado = json::parse(kRoteiroDaSenha);
  tipoErrado["regras"][1]["faz"][0]["tipo"] = "danca";
  struct Caso {
    const char* nome;
    json corpo;
    json onde;  // the answer's fields that place the fault
  };
  // Syntax faults are placed by line and column, both from 1: in the first case the second line
  // has two blanks, the key and its colon up to column 11, a blank, the bracket at 13 and the
  // stray brace at 14. Faults of meaning are placed by field. The last two cases give no place, so
  // only their status and message are checked.
  const std::vector<Caso> casos = {
      {"a JSON syntax fault", {{"roteiro", "{\"versao\": 1,\n  \"regras\": [}"}}, {{"linha", 2}, {"coluna", 14}}},
      {"an unknown action", {{"roteiro", tipoErrado.dump()}}, {{"campo", "regras[1].faz[0].tipo"}}},
      {"the same as an object", {{"roteiro", tipoErrado}}, {{"campo", "regras[1].faz[0].tipo"}}},
      {"another version", {{"roteiro", R"({"versao": 7, "regras": []})"}}, {{"campo", "versao"}}},
      {"no script", {{"nome", "x"}}, json::object()},
      {"a path instead of a text", {{"roteiro", 12}}, json::object()},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto resposta = Pede("POST", "/v1/roteiro", caso.corpo);
    EXPECT_EQ(resposta.status, 400);
    EXPECT_FALSE(resposta.corpo.value("erro", "").empty()) << resposta.corpo;
    for (const auto& [campo, valor] : caso.onde.items()) EXPECT_EQ(resposta.corpo[campo], valor) << resposta.corpo;
    EXPECT_EQ(Pede("GET", "/v1/roteiro").corpo, antes);
  }
  Lumarq_KOVA_LimpaDisplay(0);
  // The second rule fires only in the state digitada, so reaching fim shows that neither the state
  // nor the rules were lost to the refused requests.
  Lumarq_KOVA_EscreveDisplay(0, "Aprovada");
  EXPECT_EQ(Pede("GET", "/v1/roteiro").corpo["estado"], "fim") << "the script in progress goes on";
}

// Each of these requests would queue a byte if it were taken.
TEST_F(Controle, RefusedAndMalformedRequestsAreAnsweredWithTheirErrorAndChangeNothing) {
  const std::string porta = std::to_string(porta_);
  // Exactly 13 bytes long, the length that some of the cases below write by hand in their
  // Content-Length.
  const std::string corpo = R"({"bytes":"x"})";
  const std::string chave = "Authorization: Bearer " + teste::ChaveDoControle(porta_) + "\r\n";
  // Builds the bytes of a request that is complete apart from what the case changes: the host,
  // additional header lines or the body. The length is computed from the body, so a wrong length
  // is not what gets refused.
  auto pedido = [&](const std::string& host, const std::string& mais, const std::string& texto) {
    return "POST /v1/terminais/0/bytes HTTP/1.1\r\nHost: " + host + "\r\n" + mais + "Content-Type: application/json\r\n" +
           "Content-Length: " + std::to_string(texto.size()) + "\r\nConnection: close\r\n\r\n" + texto;
  };
  // The same to any path and host, with the body as it comes.
  auto pedidoPara = [&](const std::string& linha, const std::string& cabecalhos, const std::string& texto) {
    return linha + " HTTP/1.1\r\n" + cabecalhos + "Content-Type: application/json\r\nContent-Length: " +
           std::to_string(texto.size()) + "\r\nConnection: close\r\n\r\n" + texto;
  };
  // Our own Host, with the secret: what the refusals below have in common.
  const std::string nosso = "Host: 127.0.0.1:" + porta + "\r\n" + chave;
  // 12,000 opening and as many closing brackets: valid JSON, but deep enough to exhaust the stack
  // of a reader that calls itself for each level without a bound.
  const std::string fundo = std::string(12'000, '[') + std::string(12'000, ']');
  const std::string roteiroFundo = R"({"versao": 1, "nome": )" + fundo + "}";
  // 1e999 is correct JSON by its syntax, but it lies beyond the range of a double, which ends near
  // 1.8e308.
  const std::string roteiroGrande = R"({"versao": 1, "regras": [{"quando": {"funcao": "LerBuffer", "terminal": 1e999}}]})";
  // A complete rule around the given field, so that the field's value is the only reason left for
  // a refusal.
  auto roteiroCom = [](const std::string& quando) {
    return R"({"versao": 1, "regras": [{"quando": {"funcao": "LerBuffer", )" + quando + R"(}, "faz": [{"tipo": "teclas", "texto": "x"}]}]})";
  };
  struct Caso {
    const char* nome;
    std::string bytes;
    int status;
  };
  // The statuses also fix the order of the checks. Without the secret a foreign Host gives 401,
  // not 403, so the secret comes first; the huge body and the huge headers carry no secret and
  // still give 413 and 431, so the sizes are judged before it. Deep nesting, large numbers and bad
  // UTF-8 have to end in a 400 with a JSON error. When a case is added, give it the secret and the
  // right Host unless one of them is what it tests.
  const std::vector<Caso> casos = {
      {"a foreign Host", pedido("exemplo.com:" + porta, chave, corpo), 403},
      {"the loopback at another port", pedido("127.0.0.1:1", chave, corpo), 403},
      {"no Host", "POST /v1/terminais/0/bytes HTTP/1.0\r\n" + chave + "Content-Length: 13\r\n\r\n" + corpo, 403},
      {"an Origin", pedido("127.0.0.1:" + porta, chave + "Origin: http://exemplo.com\r\n", corpo), 403},
      {"no secret", pedido("127.0.0.1:" + porta, "", corpo), 401},
      {"a wrong secret", pedido("127.0.0.1:" + porta, "Authorization: Bearer 0123456789abcdef\r\n", corpo), 401},
      {"no secret and a foreign Host", pedido("exemplo.com:" + porta, "", corpo), 401},
      {"malformed JSON", pedido("localhost:" + porta, chave, R"({"bytes":"x")"), 400},
      {"JSON that is no object", pedido("127.0.0.1:" + porta, chave, R"(["x"])"), 400},
      {"a field of another kind", pedido("127.0.0.1:" + porta, chave, R"({"bytes":7})"), 400},
      {"a character outside Windows-1252", pedido("127.0.0.1:" + porta, chave, R"({"bytes":"\u4e2d"})"), 400},
      {"an unknown path", "POST /v1/terminais/0/bites HTTP/1.1\r\nHost: 127.0.0.1:" + porta + "\r\n" + chave + "Content-Length: 13\r\n\r\n" + corpo, 404},
      {"a method the path does not take", "PUT /v1/terminais/0/bytes HTTP/1.1\r\nHost: 127.0.0.1:" + porta + "\r\n" + chave + "Content-Length: 13\r\n\r\n" + corpo, 405},
      {"a terminal out of range", "POST /v1/terminais/999/bytes HTTP/1.1\r\nHost: 127.0.0.1:" + porta + "\r\n" + chave + "Content-Length: 13\r\n\r\n" + corpo, 400},
      {"a huge body", "POST /v1/terminais/0/bytes HTTP/1.1\r\nHost: 127.0.0.1:" + porta + "\r\nContent-Length: 900000000\r\n\r\n" + corpo, 413},
      {"huge headers", "POST /v1/terminais/0/bytes HTTP/1.1\r\nHost: 127.0.0.1:" + porta + "\r\nX-Enchimento: " + std::string(40000, 'a') + "\r\nContent-Length: 13\r\n\r\n" + corpo, 431},
      {"no HTTP at all", "OL\xC1 TERMINAL\r\n\r\n", 400},
      {"a script nested 12,000 levels deep", pedidoPara("POST /v1/roteiro", nosso, R"({"roteiro": )" + roteiroFundo + "}"), 400},
      {"the same as the script's text", pedidoPara("POST /v1/roteiro", nosso, json{{"roteiro", roteiroFundo}}.dump()), 400},
      {"a body nested 12,000 levels deep", pedidoPara("POST /v1/terminais/0/bytes", nosso, R"({"bytes": )" + fundo + "}"), 400},
      {"a number too large for a double in a script", pedidoPara("POST /v1/roteiro", nosso, R"({"roteiro": )" + roteiroGrande + "}"), 400},
      {"the same in the script's text", pedidoPara("POST /v1/roteiro", nosso, json{{"roteiro", roteiroGrande}}.dump()), 400},
      {"a script's terminal of 2^64-1", pedidoPara("POST /v1/roteiro", nosso, json{{"roteiro", roteiroCom(R"("terminal": 18446744073709551615)")}}.dump()), 400},
      {"a script's argument of 2^32", pedidoPara("POST /v1/roteiro", nosso, json{{"roteiro", roteiroCom(R"("argumentos": [4294967296])")}}.dump()), 400},
      {"a count of 2^64-1", pedidoPara("PUT /v1/terminais/0/ruido", nosso, R"({"valor": 18446744073709551615})"), 400},
      {"a path that is not UTF-8", pedidoPara("POST /v1/terminais/\xC3(/bytes", nosso, corpo), 400},
      {"an unknown path that is not UTF-8", pedidoPara("GET /v1/ol\xE1", nosso, ""), 400},
      {"a query value that is not UTF-8", pedidoPara("GET /v1/chamadas?funcao=%FF", nosso, ""), 400},
      {"a query name that is not UTF-8", pedidoPara("GET /v1/chamadas?fun\xE7" "ao=LerBuffer", nosso, ""), 400},
      {"a query number with a sign", pedidoPara("GET /v1/chamadas?desde=%20-1", nosso, ""), 400},
      {"two Host headers", pedido("127.0.0.1:" + porta, "Host: exemplo.com\r\n" + chave, corpo), 400},
      {"two Host headers, both ours", pedido("127.0.0.1:" + porta, nosso, corpo), 400},
      {"an absolute target naming another server", pedidoPara("POST http://exemplo.com/v1/terminais/0/bytes", nosso, corpo), 400},
      {"the terminal 2^31", pedidoPara("POST /v1/terminais/2147483648/bytes", nosso, corpo), 400},
      {"a terminal of thirty digits", pedidoPara("POST /v1/terminais/" + std::string(30, '9') + "/bytes", nosso, corpo), 400},
      {"a terminal with a sign", pedidoPara("POST /v1/terminais/+1/bytes", nosso, corpo), 400},
      {"a terminal that is no number", pedidoPara("POST /v1/terminais/zero/bytes", nosso, corpo), 400},
  };
  // Taken once before the loop; the state after each refusal is compared with it, so even a small
  // change by one case fails at that case.
  const json estado = Pede("GET", "/v1/estado").corpo;
  const int chamadas = sim::NumeroChamadas();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Sent as raw bytes, because a client that builds its own requests could not produce most of
    // these.
    const auto resposta = kova::cliente::EnviaBruto(porta_, caso.bytes);
    EXPECT_EQ(resposta.status, caso.status) << resposta.erro << resposta.corpo;
    // Parsed without exceptions: a body that is not JSON gives a value that is no object, and the
    // next line reports it.
    const json erro = json::parse(resposta.corpo, nullptr, false);
    ASSERT_TRUE(erro.is_object()) << resposta.corpo;
    EXPECT_FALSE(erro.value("erro", "").empty()) << resposta.corpo;
    EXPECT_EQ(sim::Pendentes(0), 0);
    EXPECT_EQ(Pede("GET", "/v1/estado").corpo, estado) << "nothing changed, and the API still answers";
  }
  // The refused requests made no library call, and neither did the state requests between them.
  EXPECT_EQ(sim::NumeroChamadas(), chamadas);
  // An absolute target that names the server itself is served.
  EXPECT_EQ(kova::cliente::EnviaBruto(porta_, pedidoPara("POST http://127.0.0.1:" + porta + "/v1/terminais/0/bytes", nosso, corpo)).status, 200);
  EXPECT_EQ(sim::Pendentes(0), 1);
  // Removes the byte that the absolute target queued.
  Le(0);
  EXPECT_EQ(Pede("POST", "/v1/terminais/0/bytes", json::parse(corpo)).status, 200) << "the server still serves";
}

// The secret in the port file, and each way of not giving it.
TEST_F(Controle, OnlyARequestWithTheSecretOfThePortFileGetsInAndAnyOtherIs401AndChangesNothing) {
  // The port file has the port on its first line and the secret on the second. The file is found
  // by process number, so several programs can each have their own.
  const auto chave = kova::controle::LeChave(kova::controle::ArquivoDaPorta(GetCurrentProcessId()));
  ASSERT_TRUE(chave.has_value()) << "the port file's second line";
  EXPECT_EQ(chave->size(), 64u) << *chave;
  EXPECT_EQ(chave->find_first_not_of("0123456789abcdef"), std::string::npos) << *chave;
  EXPECT_EQ(kova::controle::LePorta(kova::controle::ArquivoDaPorta(GetCurrentProcessId())), porta_)
      << "the port on the first line, as before";

  // Same digits, other case: the secret is compared exactly, while the scheme word before it may
  // be in small letters, as the table shows.
  std::string maiusculas = *chave;
  for (char& c : maiusculas) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Caso {
    const char* nome;
    kova::cliente::Cabecalhos cabecalhos;
    int status;
  };
  // The near misses are one character short (63 of 64), one character too many, and the right
  // secret under another scheme or header. All must fail like a missing one, so that neither a
  // prefix nor a mere occurrence is enough.
  const std::vector<Caso> casos = {
      {"none", {}, 401},
      {"another secret", {{"Authorization", "Bearer " + std::string(64, 'a')}}, 401},
      {"the secret cut short", {{"Authorization", "Bearer " + chave->substr(0, 63)}}, 401},
      {"the secret and more", {{"Authorization", "Bearer " + *chave + "0"}}, 401},
      {"the secret in capitals", {{"Authorization", "Bearer " + maiusculas}}, 401},
      {"no secret after the word", {{"Authorization", "Bearer"}}, 401},
      {"another scheme", {{"Authorization", "Basic " + *chave}}, 401},
      {"the secret alone", {{"Authorization", *chave}}, 401},
      {"the secret in another header", {{"X-Chave", *chave}}, 401},
      {"the word in small letters", {{"Authorization", "bearer " + *chave}}, 200},
      {"the secret", {kova::cliente::Autorizacao(*chave)}, 200},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Sent with the client itself and not with Pede, whose requests get in because they bring the
    // secret along.
    const auto resposta = kova::cliente::Envia(porta_, "POST", "/v1/terminais/0/bytes", R"({"bytes":"x"})", caso.cabecalhos);
    ASSERT_EQ(resposta.status, caso.status) << resposta.erro << resposta.corpo;
    if (caso.status == 200) {
      // Takes the byte off the queue as well, since a refused case expects nothing pending.
      EXPECT_EQ(Le(0), "x");
      continue;
    }
    const json erro = json::parse(resposta.corpo, nullptr, false);
    ASSERT_TRUE(erro.is_object()) << resposta.corpo;
    EXPECT_NE(erro.value("erro", "").find("chave do controle"), std::string::npos) << resposta.corpo;
    // A 401 also has to name the scheme to use in its WWW-Authenticate header.
    EXPECT_NE(std::find(resposta.cabecalhos.begin(), resposta.cabecalhos.end(),
                        std::pair<std::string, std::string>("WWW-Authenticate", "Bearer")),
              resposta.cabecalhos.end());
    EXPECT_EQ(sim::Pendentes(0), 0);
  }

  // A client of the first version: no secret on any path, a clear refusal.
  const int chamadas = sim::NumeroChamadas();
  // Sets a known cost with the secret, so that the 900 of the refused PUT below would be visible.
  ASSERT_EQ(Pede("PUT", "/v1/custo-chamada", {{"microssegundos", 0}}).status, 200);
  // An unknown path and a method that the path does not take are 401 here and not 404 or 405:
  // without the secret a request does not learn which paths exist. The DELETE and the reset would
  // change the journal if they were carried out.
  for (const auto& [metodo, alvo] : std::vector<std::pair<std::string, std::string>>{
           {"GET", "/v1/versao"}, {"PUT", "/v1/custo-chamada"}, {"DELETE", "/v1/chamadas"}, {"POST", "/v1/reinicia"},
           {"GET", "/v1/inexistente"}, {"POST", "/v1/openapi.json"}}) {
    SCOPED_TRACE(metodo + " " + alvo);
    const auto resposta = kova::cliente::Envia(porta_, metodo, alvo, metodo == "PUT" ? R"({"microssegundos":900})" : "");
    EXPECT_EQ(resposta.status, 401) << resposta.corpo;
    EXPECT_NE(resposta.corpo.find("vers\u00e3o 2 da API"), std::string::npos) << resposta.corpo;
  }
  EXPECT_EQ(sim::CustoChamada(), 0);
  EXPECT_EQ(sim::NumeroChamadas(), chamadas) << "the journal neither cleared nor reset";
  // Only reading the description is open; the POST to the same path was refused above.
  EXPECT_NE(kova::cliente::Envia(porta_, "GET", "/v1/openapi.json").status, 401) << "the API's description is public";
}

// Windows tries ::1 first for "localhost": the API answers there too, at once.
TEST_F(Controle, TheApiAnswersOnTheIpv6LoopbackAndThroughTheNameLocalhost) {
  const kova::cliente::Cabecalhos chave = {kova::cliente::Autorizacao(teste::ChaveDoControle(porta_))};
  for (const char* servidor : {"::1", "localhost", "127.0.0.1"}) {
    SCOPED_TRACE(servidor);
    // The time is taken around the whole request, connection included, because a failed attempt on
    // one address before the next would show there and not in the status.
    const ULONGLONG antes = GetTickCount64();
    const auto resposta = kova::cliente::EnviaPara(servidor, porta_, "GET", "/v1/versao", {}, chave);
    EXPECT_EQ(resposta.status, 200) << resposta.erro << resposta.corpo;
    EXPECT_LT(GetTickCount64() - antes, 1500u) << "a refused try first would cost seconds";
  }
  // The secret is right, so the 403 is due to the Host header alone: a connection over the
  // loopback does not make another name acceptable.
  const auto outroHost = kova::cliente::EnviaPara("::1", porta_, "GET", "/v1/versao", {},
                                                  {chave[0], {"Host", "[::2]:" + std::to_string(porta_)}});
  EXPECT_EQ(outroHost.status, 403);
}

// A wait sent from a thread of its own, so that the test can change the
// terminal while it is pending; Resposta() once it was answered.
constexpr int kLimiteMs = 20000;  // a wait that is answered at its limit missed its change

class EsperaEmCurso {
 public:
  // The body is built in the capture, so the thread owns it and does not depend on the caller's
  // condition. The thread also holds this, so the object must stay where it is; the test that
  // needs many of them keeps them behind unique_ptr.
  EsperaEmCurso(std::uint16_t porta, const json& condicao, int limiteMs = kLimiteMs)
      : thread_([this, porta, corpo = json{{"condicao", condicao}, {"limite_ms", limiteMs}}] {
          resposta_ = teste::Pede(porta, "POST", "/v1/espera", corpo);
        }) {}
  // A thread still joinable at its destruction would end the process, for example after a failed
  // ASSERT. The join may last until the wait's limit.
  ~EsperaEmCurso() {
    if (thread_.joinable()) thread_.join();
  }
  // Blocks until the answer is there. The join is also what makes the other thread's write
  // visible, so the answer needs no lock; later calls return the same answer.
  const teste::RespostaJson& Resposta() {
    if (thread_.joinable()) thread_.join();
    return resposta_;
  }

 private:
  teste::RespostaJson resposta_;
  std::thread thread_;  // last: it starts once the answer's place is there
};

// Every kind of condition: not holding yet (a limit of 0 answers 408 at
// once), answered 200 when the change comes while it is pending, and at
// once when it already holds.
TEST_F(Controle, EachConditionIsAnsweredWhenTheChangeComesAndAtOnceWhenItAlreadyHolds) {
  // A script without rules and with one expectation: it is fulfilled by a single ComandoGenerico
  // call and by nothing else.
  const std::string comExpectativa = R"({"versao": 1, "nome": "gen", "regras": [],
    "espera": [{"tipo": "chamadas", "funcao": "ComandoGenerico", "vezes": 1}]})";
  struct Caso {
    const char* nome;
    json condicao;
    std::function<void()> prepara;
    std::function<void()> muda;
  };
  const auto nada = [] {};
  // Makes a step that starts the given script. The text is copied into the inner function, which
  // runs long after this one has returned. A failed ASSERT there leaves only that step, not the
  // test.
  const auto roteiro = [this](const std::string& texto) {
    return [this, texto] { ASSERT_EQ(Pede("POST", "/v1/roteiro", {{"roteiro", texto}}).status, 201); };
  };
  // Where a condition could be met too early, prepara makes a near miss: a byte on port S for a
  // wait on R, a call for terminal 1 for a count on terminal 3. This must still give 408. muda
  // then brings what is missing.
  const std::vector<Caso> casos = {
      {"a line's text", {{"tipo", "display"}, {"terminal", 0}, {"linha", 1}, {"texto", "TOTAL 1,50"}}, nada,
       [] { Lumarq_KOVA_EscreveDisplay(0, "TOTAL 1,50"); }},
      {"either line's beginning", {{"tipo", "display"}, {"terminal", 1}, {"prefixo", "Senha"}}, nada,
       [] { Lumarq_KOVA_EscreveDisplay(1, "Senha: ____"); }},
      {"a text within line 2", {{"tipo", "display"}, {"terminal", 0}, {"linha", 2}, {"contem", "obrigado"}}, nada,
       [] { Lumarq_KOVA_EscreveDisplay(0, "Venda\r\nMuito obrigado"); }},
      {"a pattern", {{"tipo", "display"}, {"terminal", 2}, {"padrao", "PAGO"}}, nada,
       [] { Lumarq_KOVA_EscreveDisplay(2, "PAGO"); }},
      {"a serial port's bytes", {{"tipo", "serial"}, {"terminal", 0}, {"porta", "R"}, {"bytes", "OK\r"}},
       [] { Lumarq_KOVA_EnviaSerial(0, 'O', 'S'); },
       [] {
         // The x before the expected bytes shows that they may stand anywhere in the output, not
         // just at its start.
         for (const unsigned char byte : {'x', 'O', 'K', '\r'}) Lumarq_KOVA_EnviaSerial(0, byte, 'R');
       }},
      {"a count of calls", {{"tipo", "chamadas"}, {"funcao", "VersaoFirmware"}, {"terminal", 3}, {"vezes", 2}},
       [] { Lumarq_KOVA_VersaoFirmware(1); },
       [] {
         // The first call makes the count 1, the one for terminal 1 does not add to it, and the
         // last one makes it 2.
         Lumarq_KOVA_VersaoFirmware(3);
         Lumarq_KOVA_VersaoFirmware(1);
         Lumarq_KOVA_VersaoFirmware(3);
       }},
      {"the reader armed", {{"tipo", "leitor"}, {"terminal", 0}}, nada, [] { Lumarq_KOVA_LeituraCodigoBarras(0); }},
      {"the reader no longer armed", {{"tipo", "leitor"}, {"terminal", 1}, {"armado", false}},
       [] { Lumarq_KOVA_LeituraCodigoBarras(1); }, [] { sim::Leitura(1, "789"); }},
      {"a script's state", {{"tipo", "roteiro"}, {"estado", "digitada"}}, roteiro(kRoteiroDaSenha),
       [] { Lumarq_KOVA_EscreveDisplay(0, "Senha:"); }},
      {"a script started through the API", {{"tipo", "roteiro"}, {"estado", "inicio"}}, nada, roteiro(kRoteiroDaSenha)},
      {"a script's verdict", {{"tipo", "roteiro"}, {"cumprido", true}}, roteiro(comExpectativa),
       [] { Lumarq_KOVA_ComandoGenerico(0, 15); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.prepara();
    // With a limit of 0 the answer is immediate and tells only whether the condition holds now.
    const auto antes = Pede("POST", "/v1/espera", {{"condicao", caso.condicao}, {"limite_ms", 0}});
    EXPECT_EQ(antes.status, 408) << antes.corpo;
    EXPECT_EQ(antes.corpo["cumprida"], false);

    EsperaEmCurso espera(porta_, caso.condicao);
    // The change must not come before the server has the wait; it would then be answered as one
    // that already holds, and the pending route would go untested.
    ASSERT_TRUE(Pendentes(1));
    caso.muda();
    const auto& resposta = espera.Resposta();
    EXPECT_EQ(resposta.status, 200) << resposta.corpo;
    EXPECT_EQ(resposta.corpo["cumprida"], true);
    // An answer without the field counts as the full limit and fails here.
    EXPECT_LT(resposta.corpo.value("milissegundos", kLimiteMs), kLimiteMs) << "answered as the change came, not at the limit";
    EXPECT_TRUE(Pendentes(0));

    const auto depois = Pede("POST", "/v1/espera", {{"condicao", caso.condicao}, {"limite_ms", 0}});
    EXPECT_EQ(depois.status, 200) << "it holds already" << depois.corpo;
    // The next case needs an empty display, no script and a new journal, and then the same opening
    // as SetUp makes.
    ASSERT_EQ(Pede("POST", "/v1/reinicia").status, 200);
    Lumarq_KOVA_IniciaComunicacao();
  }
}

// A limit passes with a 408; the waits pending are bounded, one more is a
// 503 at once (while a condition that holds is still answered), and one
// change answers every wait it satisfies.
TEST_F(Controle, AWaitPastItsLimitIsA408AndOneBeyondTheBoundA503) {
  // Nothing writes this text, so the 50 ms run out.
  const auto nunca = Pede("POST", "/v1/espera",
                          {{"condicao", {{"tipo", "display"}, {"terminal", 0}, {"texto", "NUNCA"}}}, {"limite_ms", 50}});
  EXPECT_EQ(nunca.status, 408);
  EXPECT_EQ(nunca.corpo["cumprida"], false);
  EXPECT_FALSE(nunca.corpo.value("erro", "").empty()) << nunca.corpo;

  // The bound is asked of the server, so the test does not depend on its value.
  const int maximo = Pede("GET", "/v1/espera").corpo["maximo"];
  ASSERT_GT(maximo, 0);
  const json armado = {{"tipo", "leitor"}, {"terminal", 3}};
  std::vector<std::unique_ptr<EsperaEmCurso>> esperas;
  // Every wait blocks a thread of its own until the reader of terminal 3 is armed.
  for (int i = 0; i < maximo; ++i) esperas.push_back(std::make_unique<EsperaEmCurso>(porta_, armado));
  ASSERT_TRUE(Pendentes(maximo));
  // Same condition and a limit of 20 s, but with no room left the refusal comes without waiting.
  const auto demais = Pede("POST", "/v1/espera", {{"condicao", armado}, {"limite_ms", 20000}});
  EXPECT_EQ(demais.status, 503);
  EXPECT_FALSE(demais.corpo.value("erro", "").empty()) << demais.corpo;
  // The reader of terminal 2 was not armed, so this condition holds at once and is answered even
  // while all places are taken.
  EXPECT_EQ(Pede("POST", "/v1/espera", {{"condicao", {{"tipo", "leitor"}, {"terminal", 2}, {"armado", false}}}, {"limite_ms", 20000}}).status,
            200)
      << "a condition that holds needs no room";

  // A single change has to wake all the waits, not just the first of them.
  Lumarq_KOVA_LeituraCodigoBarras(3);
  for (auto& espera : esperas) {
    EXPECT_EQ(espera->Resposta().status, 200);
    EXPECT_LT(espera->Resposta().corpo.value("milissegundos", kLimiteMs), kLimiteMs);
  }
  EXPECT_TRUE(Pendentes(0));
}

TEST_F(Controle, ABadConditionIsA400AndNothingWaits) {
  // A correct condition; com changes or adds one field in a copy of it, so that each such case has
  // a single fault. The cases that need another kind of condition or another field beside it are
  // written out.
  const json display = {{"tipo", "display"}, {"terminal", 0}, {"texto", "x"}};
  const auto com = [&](const char* campo, const json& valor) {
    json condicao = display;
    condicao[campo] = valor;
    return json{{"condicao", condicao}, {"limite_ms", 1000}};
  };
  // The limit and the condition are both checked before anything is registered. An unknown field
  // is an error and not ignored, so a misspelt prefixo cannot turn into a wait for something else.
  // prefixo beside texto is refused for being a second way to match one line.
  const std::vector<std::pair<const char*, json>> casos = {
      {"no condition", {{"limite_ms", 1000}}},
      {"no limit", {{"condicao", display}}},
      {"a limit too long", {{"condicao", display}, {"limite_ms", 600001}}},
      {"a negative limit", {{"condicao", display}, {"limite_ms", -1}}},
      {"a field the wait does not take", {{"condicao", display}, {"limite_ms", 1000}, {"depois", 1}}},
      {"a condition that is no object", {{"condicao", "display"}, {"limite_ms", 1000}}},
      {"an unknown kind", com("tipo", "teclado")},
      {"a misspelt field", com("prefix", "T")},
      {"two ways of reading a line", com("prefixo", "T")},
      {"no way of reading a line", {{"condicao", {{"tipo", "display"}, {"terminal", 0}}}, {"limite_ms", 1000}}},
      {"a third line", com("linha", 3)},
      {"a terminal out of range", com("terminal", 256)},
      {"a character outside Windows-1252", com("texto", "\u4e2d")},
      {"another port", {{"condicao", {{"tipo", "serial"}, {"terminal", 0}, {"porta", "X"}, {"bytes", "a"}}}, {"limite_ms", 1000}}},
      {"an unknown function", {{"condicao", {{"tipo", "chamadas"}, {"funcao", "Dorme"}}}, {"limite_ms", 1000}}},
      {"a count from 0", {{"condicao", {{"tipo", "chamadas"}, {"funcao", "LerBuffer"}, {"desde", 0}}}, {"limite_ms", 1000}}},
      {"armed as a text", {{"condicao", {{"tipo", "leitor"}, {"terminal", 0}, {"armado", "sim"}}}, {"limite_ms", 1000}}},
      {"a script's state and verdict", {{"condicao", {{"tipo", "roteiro"}, {"estado", "a"}, {"cumprido", true}}}, {"limite_ms", 1000}}},
  };
  for (const auto& [nome, corpo] : casos) {
    SCOPED_TRACE(nome);
    const auto resposta = Pede("POST", "/v1/espera", corpo);
    EXPECT_EQ(resposta.status, 400) << resposta.corpo;
    EXPECT_FALSE(resposta.corpo.value("erro", "").empty()) << resposta.corpo;
  }
  // A refused request has not taken one of the bounded places.
  EXPECT_TRUE(Pendentes(0));
}

// A slow line holds up only the program: while its call spends 300 ms, the
// state, the display and the cost itself are read and set at once, and a
// wait for the call is answered once it is done.
TEST_F(Controle, TheApiAnswersWhileACallOfTheProgramSpendsItsCost) {
  // 300,000 microseconds are 0.3 s, long enough for the three requests below to be answered within
  // the call.
  constexpr int kCustoUs = 300'000;
  ASSERT_EQ(Pede("PUT", "/v1/custo-chamada", {{"microssegundos", kCustoUs}}).status, 200);
  // Taken before the call starts, as the number that the journal must still show during it and
  // exceed by one afterwards.
  const std::uint64_t total = Pede("GET", "/v1/estado").corpo["totalChamadas"];
  // Shared by both threads, hence atomic: dentro says that the call is about to begin, saiu that
  // it has returned.
  std::atomic<bool> dentro{false}, saiu{false};
  // Not atomic: the thread writes it and the test reads it only after the join.
  double microssegundos = 0;
  std::thread chamada([&] {
    LARGE_INTEGER frequencia, inicio, fim;
    QueryPerformanceFrequency(&frequencia);
    QueryPerformanceCounter(&inicio);
    dentro = true;
    Lumarq_KOVA_LerBuffer(0);
    QueryPerformanceCounter(&fim);
    microssegundos = double(fim.QuadPart - inicio.QuadPart) * 1e6 / double(frequencia.QuadPart);
    saiu = true;
  });
  while (!dentro) std::this_thread::yield();
  // Counts only from the next journal number on, so no earlier LerBuffer call can satisfy it.
  EsperaEmCurso aChamada(porta_, {{"tipo", "chamadas"}, {"funcao", "LerBuffer"}, {"desde", total + 1}});
  const auto estado = Pede("GET", "/v1/estado");
  const auto display = Pede("GET", "/v1/terminais/0/display");
  // Sets the cost to 0 for later calls; the call under way still has to spend the 300 ms it began
  // with, which the measured time confirms below.
  const auto custo = Pede("PUT", "/v1/custo-chamada", {{"microssegundos", 0}});
  // Read right after the three answers and before any check, so that time spent on the checks
  // cannot let the call finish first.
  const bool durante = !saiu;
  EXPECT_EQ(estado.status, 200);
  EXPECT_EQ(display.status, 200);
  EXPECT_EQ(custo.status, 200);
  EXPECT_TRUE(durante) << "answered while the call spent its cost";
  EXPECT_EQ(estado.corpo["totalChamadas"], total) << "the call is recorded once done";
  // Returns once the call has been recorded, which happens when its cost is spent.
  const auto& esperada = aChamada.Resposta();
  EXPECT_EQ(esperada.status, 200) << esperada.corpo;
  chamada.join();
  EXPECT_GE(microssegundos, kCustoUs) << "the call still costs what was set";
  EXPECT_EQ(Pede("GET", "/v1/estado").corpo["totalChamadas"], total + 1);
}

}  // namespace
