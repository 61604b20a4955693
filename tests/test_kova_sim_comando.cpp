// KovaSim.exe's command line: each command the request it makes of the
// control API, the escapes of its texts, the conditions it waits for, and
// the lines it refuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Comando.h"
#include "ConfereDocumento.h"

using kova::cliente::Comando;
using kova::cliente::LeComando;
using nlohmann::json;

namespace {

// Feeds argument lists to LeComando and checks both results it can give: a Comando with the
// request, its options and the kind of file it needs, or a text telling what is wrong with the
// line. A command that sends a file gets its body in a second step, when CorpoComOArquivo joins
// the parsed command and the file's text. CorpoDaEspera builds a wait's body from its condition
// and a limit in seconds, and NaoCumprido judges the reply to a script command. Requests are also
// held against the API's document through FaltasNoPedido.
TEST(KovaSimComando, EachCommandMakesItsRequest) {
  const struct {
    std::vector<std::string> linha;
    std::string metodo;
    std::string alvo;
    json corpo;  // null: no body
  } casos[] = {
      {{"--porta", "8411", "teclas", "0", "1234\\r"}, "POST", "/v1/terminais/0/bytes", {{"bytes", "1234\r"}}},
      {{"teclas", "2", "\\x03\\xE7\\\\"}, "POST", "/v1/terminais/2/bytes", {{"bytes", "\u0003\u00e7\\"}}},
      {{"leitura", "0", "7891234567895"}, "POST", "/v1/terminais/0/leitura", {{"codigo", "7891234567895"}}},
      {{"pausa", "1", "5"}, "POST", "/v1/terminais/1/pausa", {{"leituras", 5}}},
      {{"ruido", "0", "65"}, "PUT", "/v1/terminais/0/ruido", {{"valor", 65}}},
      {{"esc", "3"}, "POST", "/v1/terminais/3/esc", nullptr},
      {{"timeout", "0"}, "POST", "/v1/terminais/0/timeout-leitor", nullptr},
      {{"presente", "1", "nao"}, "PUT", "/v1/terminais/1/presente", {{"presente", false}}},
      {{"display", "0"}, "GET", "/v1/terminais/0/display", nullptr},
      {{"serial", "0", "S"}, "GET", "/v1/terminais/0/serial/S", nullptr},
      {{"recusa", "2"}, "PUT", "/v1/recusa-serial", {{"enesima", 2}}},
      {{"custo", "500"}, "PUT", "/v1/custo-chamada", {{"microssegundos", 500}}},
      {{"chamadas", "--funcao", "EnviaSerial"}, "GET", "/v1/chamadas?funcao=EnviaSerial", nullptr},
      {{"contagem", "--terminal", "1", "--funcao", "LerBuffer", "--desde", "7"}, "GET",
       "/v1/chamadas/contagem?funcao=LerBuffer&terminal=1&desde=7", nullptr},
      {{"relatorio"}, "GET", "/v1/reproducao/relatorio", nullptr},
      {{"encerra"}, "DELETE", "/v1/reproducao", nullptr},
      {{"reinicia"}, "POST", "/v1/reinicia", nullptr},
      {{"roteiro", "eco.json"}, "POST", "/v1/roteiro", nullptr},  // the body once the file is read
      {{"roteiro-estado"}, "GET", "/v1/roteiro", nullptr},
      {{"roteiro-relatorio"}, "GET", "/v1/roteiro/relatorio", nullptr},
      {{"roteiro-encerra"}, "DELETE", "/v1/roteiro", nullptr},
      {{"espera", "display", "2", "TOTAL", "--limite", "5"}, "POST", "/v1/espera",
       {{"condicao", {{"tipo", "display"}, {"terminal", 2}, {"contem", "TOTAL"}}}, {"limite_ms", 5000}}},
      {{"espera", "chamada", "EnviaSerial", "--vezes", "3"}, "POST", "/v1/espera",
       {{"condicao", {{"tipo", "chamadas"}, {"funcao", "EnviaSerial"}, {"vezes", 3}}}, {"limite_ms", 10000}}},
      {{"espera", "serial", "0", "R", "OK\\r"}, "POST", "/v1/espera",
       {{"condicao", {{"tipo", "serial"}, {"terminal", 0}, {"porta", "R"}, {"bytes", "OK\r"}}}, {"limite_ms", 10000}}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.alvo);
    // The result holds either a Comando or an error text. The ASSERT has to come before the
    // std::get calls below, which throw on the wrong alternative; its own std::get of the text is
    // evaluated just when the check has failed.
    const auto lido = LeComando(caso.linha);
    ASSERT_TRUE(std::holds_alternative<Comando>(lido)) << std::get<std::string>(lido);
    const auto& requisicao = std::get<Comando>(lido).requisicao;
    EXPECT_EQ(requisicao.metodo, caso.metodo);
    // The query's parameters come in a fixed order, not the order typed: contagem is given
    // --terminal before --funcao, yet its target reads funcao=LerBuffer&terminal=1&desde=7.
    EXPECT_EQ(requisicao.alvo, caso.alvo);
    // An empty body is compared as JSON null, because json::parse throws on an empty text. Parsing
    // both sides also keeps key order and spacing out of the comparison.
    EXPECT_EQ(requisicao.corpo.empty() ? json(nullptr) : json::parse(requisicao.corpo), caso.corpo);
    // As the API's document describes it, a file's text in the body where the command sends one.
    const auto& comando = std::get<Comando>(lido);
    // The "{}" plays the file's text. It is valid UTF-8, so the optional holds a body and can be
    // dereferenced here.
    const std::string corpo =
        comando.anexo == kova::cliente::Anexo::kNenhum ? requisicao.corpo : *kova::cliente::CorpoComOArquivo(comando, "{}");
    for (const auto& falta : teste::FaltasNoPedido(requisicao.metodo, requisicao.alvo,
                                                   corpo.empty() ? json(nullptr) : json::parse(corpo)))
      ADD_FAILURE() << falta;
  }
  // Options are accepted before the command's name and after its arguments. The limit stays in
  // seconds as a fraction, 2.5, while the request's body carries milliseconds.
  const auto espera = std::get<Comando>(LeComando({"--processo", "77", "espera", "display", "0", "TOTAL", "--limite", "2.5"}));
  EXPECT_EQ(espera.processo, 77ul);
  EXPECT_EQ(espera.limite, 2.5);
  EXPECT_EQ(std::get<Comando>(LeComando({"--porta", "8411", "display", "0"})).porta, 8411);
}

TEST(KovaSimComando, AWrongLineIsToldWhatIsWrong) {
  const struct {
    std::vector<std::string> linha;
    std::string mensagem;
  } casos[] = {
      {{}, "Falta o comando"},
      {{"dança"}, "Comando desconhecido: dança"},
      {{"teclas", "0"}, "argumentos errados"},
      {{"teclas", "x", "1"}, "argumentos errados"},
      {{"teclas", "0", "\\xZZ"}, "Escape inv\u00e1lido"},
      {{"serial", "0", "T"}, "argumentos errados"},
      {{"--porta", "70000", "display", "0"}, "--porta deve estar entre 1 e 65535"},
      {{"--porta"}, "Falta o valor de --porta"},
      {{"--cor", "azul", "display", "0"}, "Op\u00e7\u00e3o desconhecida: --cor"},
      {{"espera", "teclado", "0"}, "argumentos errados"},
      {{"roteiro"}, "argumentos errados"},
      {{"roteiro-encerra", "agora"}, "argumentos errados"},
  };
  // The expected message is looked for inside the error text, so the parser may put more around
  // it, but its wording, accents included, is part of what is checked.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    const auto lido = LeComando(caso.linha);
    ASSERT_TRUE(std::holds_alternative<std::string>(lido));
    EXPECT_NE(std::get<std::string>(lido).find(caso.mensagem), std::string::npos) << std::get<std::string>(lido);
  }
}

// SemEscapes turns typed escapes into UTF-8 text and gives nullopt for one it cannot read;
// ComEscapes makes control characters visible again. The two are not exact inverses: \xE7 typed
// becomes the character U+00E7, which is then shown as itself and not as \xE7.
TEST(KovaSimComando, EscapesGoBothWaysAndAWaitCarriesItsConditionAndLimitInOneRequest) {
  EXPECT_EQ(kova::cliente::SemEscapes("a\\r\\n\\t\\\\\\x02"), "a\r\n\t\\\u0002");
  EXPECT_EQ(kova::cliente::SemEscapes("\\x80"), "\u20ac") << "a Windows-1252 byte";
  // The C++ literal ends in a single backslash, an escape with nothing after it, so the whole text
  // is refused instead of the backslash being kept.
  EXPECT_EQ(kova::cliente::SemEscapes("fim\\"), std::nullopt);
  EXPECT_EQ(kova::cliente::ComEscapes("OK\n\r\u0003\u00e7"), "OK\\n\\r\\x03\u00e7");
  EXPECT_EQ(kova::cliente::SemEscapes("\\\""), std::nullopt) << "a command line's text has no quote to escape";
  EXPECT_EQ(kova::cliente::SemEscapes("\\x8D\\xe9"), "\u008d\u00e9") << "an undefined byte, lower-case digits";
  // U+00C1 is the bytes C3 81 in UTF-8 and U+0081 is C2 81. Escaping bytes from 80 up one at a
  // time would cut such characters apart, so of these characters just 7F is written in hex.
  EXPECT_EQ(kova::cliente::ComEscapes("\"\\\x7F\u00c1\u0081"), "\"\\\\\\x7F\u00c1\u0081")
      << "the quote and every UTF-8 byte as they are";

  // A wait's condition and its limit, in the body of its one request.
  const auto chamada = std::get<Comando>(
      LeComando({"espera", "chamada", "LerBuffer", "--terminal", "1", "--desde", "7", "--vezes", "0", "--limite", "0.25"}));
  // The line asks for --vezes 0 and the condition carries 1, the least number of calls waited for.
  // The limit 0.25 s becomes 250 ms.
  EXPECT_EQ(json::parse(chamada.requisicao.corpo),
            json({{"condicao", {{"tipo", "chamadas"}, {"funcao", "LerBuffer"}, {"terminal", 1}, {"desde", 7}, {"vezes", 1}}},
                  {"limite_ms", 250}}));
  // 3600 s would be 3,600,000 ms; the body is held at 600,000, ten minutes. Whoever sends it has
  // to repeat the request to wait the full hour, six times at this limit.
  EXPECT_EQ(json::parse(kova::cliente::CorpoDaEspera(chamada.condicao, 3600))["limite_ms"], 600000)
      << "a longer limit is waited for one API's limit at a time";
  // A limit already used up gives 0 and not a negative number, so a caller may pass the time left
  // without checking its sign.
  EXPECT_EQ(json::parse(kova::cliente::CorpoDaEspera(chamada.condicao, -2))["limite_ms"], 0);
  const auto display = std::get<Comando>(LeComando({"espera", "display", "0", "\\xE7\\x03"}));
  EXPECT_EQ(json::parse(display.requisicao.corpo)["condicao"]["contem"], "\u00e7\u0003");
  // The C library's number parsing reads "nan" and "inf" as valid values, so a successful
  // conversion is not enough: the limit must also be finite before it is turned into milliseconds.
  for (const char* limite : {"nan", "inf", "cinco"}) {
    const auto lido = LeComando({"espera", "display", "0", "x", "--limite", limite});
    ASSERT_TRUE(std::holds_alternative<std::string>(lido)) << limite;
    EXPECT_NE(std::get<std::string>(lido).find("--limite"), std::string::npos);
  }
}

// The parsed command tells through its anexo how the file's bytes are to be read: a script must be
// UTF-8 already, a recording is converted from Windows-1252. The same byte can therefore be
// refused in one and accepted in the other.
TEST(KovaSimComando, AFilesTextGoesInTheBodyAndAScriptsReportUnmetIsAFailure) {
  using kova::cliente::Anexo;
  using kova::cliente::CorpoComOArquivo;
  auto roteiro = std::get<Comando>(LeComando({"roteiro", "C:\\testes\\eco.json"}));
  EXPECT_EQ(roteiro.anexo, Anexo::kRoteiro);
  const std::string texto = "{\"versao\": 1,\r\n \"nome\": \"caf\u00e9\"}";
  // The script travels as a JSON string and not as a nested object, which is what keeps its CR LF
  // and spacing. The name sent is the last part of the path, here after a backslash and for the
  // recording below after a slash.
  EXPECT_EQ(json::parse(*CorpoComOArquivo(roteiro, texto)), json({{"roteiro", texto}, {"nome", "eco.json"}}))
      << "the script's UTF-8 text as it stands, line ends and all";
  // In UTF-8 the byte E9 opens a three-byte sequence, and the quote that follows cannot continue
  // it. The result is nullopt, so there is no body to send.
  EXPECT_EQ(CorpoComOArquivo(roteiro, "{\"nome\": \"caf\xE9\"}"), std::nullopt) << "a Windows-1252 byte is no UTF-8";

  auto gravacao = std::get<Comando>(LeComando({"reproduz", "sessoes/venda.txt", "--velocidade", "imediata"}));
  EXPECT_EQ(gravacao.anexo, Anexo::kGravacao);
  EXPECT_EQ(json::parse(*CorpoComOArquivo(gravacao, "a\xE7\r\n")),
            json({{"gravacao", "a\u00e7\r\n"}, {"nome", "venda.txt"}, {"velocidade", "imediata"}}))
      << "a recording's Windows-1252 bytes as their characters";
  EXPECT_EQ(std::get<Comando>(LeComando({"estado"})).anexo, Anexo::kNenhum);
  // The plain text "a\r\n" suits both kinds of file, so the two bodies exist and can be
  // dereferenced while they are held against the API's document.
  for (const Comando& comando : {roteiro, gravacao}) {
    for (const auto& falta : teste::FaltasNoPedido(comando.requisicao.metodo, comando.requisicao.alvo,
                                                   json::parse(*CorpoComOArquivo(comando, "a\r\n"))))
      ADD_FAILURE() << falta;
  }

  const auto relatorio = std::get<Comando>(LeComando({"roteiro-relatorio"}));
  const auto encerra = std::get<Comando>(LeComando({"roteiro-encerra"}));
  for (const Comando& comando : {relatorio, encerra}) {
    // NaoCumprido has no using declaration: it is found through the namespace of its Comando
    // argument. True means failure, so a met script gives false.
    EXPECT_FALSE(NaoCumprido(comando, R"({"relatorio": "Roteiro cumprido: eco.json", "cumprido": true})"));
    EXPECT_TRUE(NaoCumprido(comando, R"({"relatorio": "", "cumprido": false})"));
    // A reply that cannot be parsed counts as unmet, so a broken answer cannot pass for a script
    // that succeeded.
    EXPECT_TRUE(NaoCumprido(comando, "n\u00e3o \u00e9 JSON"));
  }
  // The command decides whether a reply is judged at all. This one has no "cumprido" field and
  // speaks of deviations, yet it is no failure, because relatorio is not a script command.
  EXPECT_FALSE(NaoCumprido(std::get<Comando>(LeComando({"relatorio"})), R"({"relatorio": "Reprodu\u00e7\u00e3o com desvios"})"))
      << "a replay's report is shown, not judged";
}

}  // namespace
