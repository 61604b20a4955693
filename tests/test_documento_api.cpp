// The control API's OpenAPI document (controle/openapi.json) against the
// server's tables of paths, both ways; and the checker that holds the tests'
// traffic to it (support/ConfereDocumento.h, support/EsquemaJson.h).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ConfereDocumento.h"
#include "EsquemaJson.h"
#include "Funcoes.h"
#include "RedeDoProcesso.h"
#include "Rotas.h"

using nlohmann::json;

// The library's entry defines the process's network; the tables' handlers
// name it, and no test here calls one.
kova::Rede& kova::RedeDoProcesso() {
  // A local static is built at the first call, and every later call gets the same object. The
  // function it is given returns 0.0 each time, so nothing here depends on real time.
  static Rede rede([] { return 0.0; });
  return rede;
}

namespace {

// Splits a path at its slashes, skipping the first character, taken to be the leading slash:
// "/v1/versao" is cut at 1 and at 4, giving "v1" and "versao". An empty path gives no parts.
std::vector<std::string> Partes(const std::string& caminho) {
  std::vector<std::string> partes;
  std::size_t inicio = 1;
  // The bound includes size() itself so that a trailing slash leaves an empty last part: "/v1/"
  // gives "v1" and "", and so stays different from "/v1". substr accepts a start equal to the
  // size.
  while (inicio <= caminho.size()) {
    const auto barra = caminho.find('/', inicio);
    partes.push_back(caminho.substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio));
    if (barra == std::string::npos) break;
    inicio = barra + 1;
  }
  return partes;
}

// A path part as what it takes: "{terminal}" for a number from 0 to 255,
// "{porta}" for S or R, the part itself when literal; "{?}" for a parameter
// the server's tables have no kind of.
std::string Tipo(const json& esquema) {
  // A parameter's schema may be a reference, so the keywords are read from what it resolves to.
  // Each missing keyword falls back to a value that matches neither kind: an integer without a
  // minimum reads as -1 and ends as "{?}".
  const json& resolvido = teste::Resolve(teste::DocumentoDaApi(), esquema);
  if (resolvido.value("type", "") == "integer" && resolvido.value("minimum", -1) == 0 &&
      resolvido.value("maximum", -1) == kova::controle::kMaiorTerminal)
    return "{terminal}";
  // JSON arrays compare in order, so the enum has to list S before R to be taken as a port.
  if (resolvido.value("type", "") == "string" && resolvido.value("enum", json()) == json({"S", "R"})) return "{porta}";
  return "{?}";
}

// Puts a row of the server's tables in the form DoDocumento gives the document's operations, so
// that the two compare as plain strings. Only "{n}" is renamed; any other part stays as the table
// writes it.
std::string DaRota(const kova::controle::Rota& rota) {
  std::string caminho;
  for (const auto& parte : Partes(rota.caminho))
    caminho += "/" + (parte == "{n}" ? std::string("{terminal}") : parte);
  return std::string(rota.metodo) + " " + caminho;
}

// The counterpart of DaRota for the document. A parameter is replaced by the kind its schema
// describes, not by its name, so the document may name it freely: "get" on a path ending in
// "/{n}/display" ends in "/{terminal}/display" if n is an integer from 0 to 255.
std::string DoDocumento(const std::string& metodo, const std::string& caminho, const json& item, const json& operacao) {
  std::string forma;
  for (const auto& parte : Partes(caminho)) {
    // The empty part is tested first because front() on an empty string is undefined.
    if (parte.empty() || parte.front() != '{') {
      forma += "/" + parte;
      continue;
    }
    // Stays "{?}" when no path parameter of this name is declared, so the operation shows up as a
    // mismatch in the comparison of the sets.
    std::string tipo = "{?}";
    // Parameters may be declared for the whole path or for one operation. The operation's come
    // last, so its declaration wins when both have the name, as OpenAPI prescribes.
    for (const json* lista : {&item, &operacao}) {
      const json parametros = lista->value("parameters", json::array());
      for (const auto& referido : parametros) {
        const json& parametro = teste::Resolve(teste::DocumentoDaApi(), referido);
        if (parametro["in"] == "path" && "{" + parametro["name"].get<std::string>() + "}" == parte)
          tipo = Tipo(parametro["schema"]);
      }
    }
    forma += "/" + tipo;
  }
  std::string maiusculo = metodo;
  // toupper is undefined for a negative value other than EOF, which a plain char may hold; hence
  // the passage through unsigned char.
  for (char& c : maiusculo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return maiusculo + " " + forma;
}

TEST(DocumentoDaApi, EveryRouteOfTheServerIsInTheDocumentAndEveryOperationOfTheDocumentIsARoute) {
  // A set, so that insert also tells when two rows of the tables come down to the same method and
  // path.
  std::set<std::string> rotas;
  for (const auto& tabela : kova::controle::TabelasDeRotas())
    for (const auto& rota : tabela) EXPECT_TRUE(rotas.insert(DaRota(rota)).second) << DaRota(rota) << " twice";
  std::set<std::string> operacoes;
  // Beside its methods, a path may hold the key "parameters", which is no operation and must not
  // be counted as one.
  for (const auto& [caminho, item] : teste::DocumentoDaApi()["paths"].items())
    for (const auto& [metodo, operacao] : item.items())
      if (metodo != "parameters") operacoes.insert(DoDocumento(metodo, caminho, item, operacao));
  // Keeps the comparisons below from passing on tables that came out empty or nearly so.
  ASSERT_GE(rotas.size(), 20u);
  for (const auto& rota : rotas) EXPECT_TRUE(operacoes.contains(rota)) << rota << " is not in the document";
  for (const auto& operacao : operacoes) EXPECT_TRUE(rotas.contains(operacao)) << operacao << " is not a route of the server";
}

TEST(DocumentoDaApi, TheFunctionsItNamesAreTheLibrarysEleven) {
  json nomes = json::array();
  // Functions are numbered from 1, so the last number equals the size. The array is built in that
  // order and compared in order: the same names shuffled in the document would fail.
  for (int numero = 1; numero <= static_cast<int>(device::kFuncoes.size()); ++numero)
    nomes.push_back(std::string(device::NomeCurto(numero)));
  EXPECT_EQ(teste::DocumentoDaApi()["components"]["schemas"]["Funcao"]["enum"], nomes);
}

TEST(DocumentoDaApi, ItsExamplesHoldTheirSchemasByTheTestsChecker) {
  const json& documento = teste::DocumentoDaApi();
  int exemplos = 0;
  for (const auto& [caminho, item] : documento["paths"].items()) {
    for (const auto& [metodo, operacao] : item.items()) {
      // Request body and answers are gathered under one label each, the status for an answer, so
      // that a single loop checks both and a failure tells which it was.
      std::vector<std::pair<std::string, json>> conteudos;
      if (operacao.contains("requestBody")) conteudos.emplace_back("request", operacao["requestBody"]["content"]);
      for (const auto& [status, resposta] : operacao["responses"].items())
        conteudos.emplace_back(status, teste::Resolve(documento, resposta).value("content", json::object()));
      for (const auto& [qual, conteudo] : conteudos) {
        const json& tipo = conteudo["application/json"];
        // value() returns a copy and items() only refers to the object it is called on; the named
        // copy outlives the loop.
        const json exemplosDoTipo = tipo.value("examples", json::object());
        for (const auto& [nome, exemplo] : exemplosDoTipo.items()) {
          ++exemplos;
          // ADD_FAILURE does not end the test, so one run lists every fault of every example.
          for (const auto& falta : teste::FaltasNoEsquema(documento, tipo["schema"], exemplo["value"]))
            ADD_FAILURE() << metodo << " " << caminho << " " << qual << " " << nome << ": " << falta;
        }
      }
    }
  }
  // Without a floor, a document stripped of its examples would pass with nothing checked.
  EXPECT_GE(exemplos, 10) << "the examples the API's README gives";
}

TEST(EsquemaJson, AValueIsHeldToEveryKeywordTheDocumentUses) {
  const json& documento = teste::DocumentoDaApi();
  // Gives a reference instead of the schema itself, so these cases go through the resolving of
  // "$ref" too.
  const auto esquema = [](const std::string& nome) { return json{{"$ref", "#/components/schemas/" + nome}}; };
  const json estado = {{"comunicacaoAberta", true}, {"protocolo", 0},          {"custoChamada", 0},
                       {"recusaSerial", 0},         {"totalChamadas", 3},      {"reproducaoEmCurso", false},
                       {"roteiroEmCurso", false}};
  // Each variant departs from the valid object in one point, so the fault found can only come from
  // the keyword its case names.
  json semCampo = estado;
  semCampo.erase("protocolo");
  json aMais = estado;
  aMais["novo"] = 1;
  json doutroTipo = estado;
  doutroTipo["totalChamadas"] = "3";
  // Besides plain violations, the table fixes some choices: 3.0 counts as an integer, and a
  // keyword the checker does not know is a fault rather than ignored, so a new one in the document
  // cannot go unchecked.
  const struct {
    const char* oQue;
    json esquema;
    json valor;
    const char* falta;  // part of the fault found; empty: the value holds
  } casos[] = {
      {"all there", esquema("Estado"), estado, ""},
      {"required", esquema("Estado"), semCampo, "no \"protocolo\""},
      {"additionalProperties", esquema("Estado"), aMais, "\"novo\" is not described"},
      {"type", esquema("Estado"), doutroTipo, "$.totalChamadas: is string"},
      {"an integral number is an integer", esquema("Total"), {{"total", 3.0}}, ""},
      {"maximum", esquema("Ruido"), {{"valor", 256}}, "beyond the maximum"},
      {"minimum", esquema("Pausa"), {{"leituras", 0}}, "beyond the minimum"},
      {"enum through $ref", esquema("Chamada"),
       {{"numero", 1}, {"funcao", "Nada"}, {"argumentos", json::array()}, {"resultado", 1}, {"milissegundos", 0.5}, {"thread", 1}},
       "$.funcao: \"Nada\" is not in"},
      {"items", esquema("Display"), {{"linhas", {"a", 2}}, {"cursor", {{"linha", 1}, {"coluna", 0}, {"estilo", 14}}}},
       "$.linhas[1]: is integer"},
      {"maxItems", esquema("Display"), {{"linhas", {"a", "b", "c"}}, {"cursor", {{"linha", 1}, {"coluna", 0}, {"estilo", 14}}}},
       "3 items"},
      {"oneOf: the one", esquema("SituacaoDaReproducao"), {{"emCurso", false}}, ""},
      {"oneOf: none", esquema("SituacaoDaReproducao"), {{"emCurso", false}, {"linha", 0}}, "holds 0 of oneOf"},
      {"anyOf: one", esquema("NovaReproducao"), {{"gravacao", ""}, {"velocidade", "imediata"}}, ""},
      {"anyOf: none", esquema("NovaReproducao"), {{"gravacao", ""}, {"velocidade", true}}, "holds none of anyOf"},
      {"a reference to nothing", esquema("Inexistente"), 1, "a reference to nothing"},
      {"a keyword the checker does not know", {{"type", "string"}, {"pattern", "^a"}}, "b", "keyword \"pattern\""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.oQue);
    const auto faltas = teste::FaltasNoEsquema(documento, caso.esquema, caso.valor);
    if (std::string(caso.falta).empty()) {
      // The message is evaluated only when the expectation fails, so front() is never called on an
      // empty list.
      EXPECT_TRUE(faltas.empty()) << faltas.front();
    } else {
      // Fatal, since the next line reads the first fault; it ends the whole test, later cases
      // included.
      ASSERT_FALSE(faltas.empty());
      EXPECT_NE(faltas.front().find(caso.falta), std::string::npos) << faltas.front();
    }
  }
}

TEST(ConfereDocumento, ARequestAndItsAnswerAreHeldToTheirOperation) {
  const json erro = {{"erro", "x"}};
  // A null corpo stands for a request without a body. A refusal is no fault where the request
  // breaks the document: 300 as valor passes with 400, but answered with 200 it is reported as
  // accepted. Likewise an unknown path passes with 404 or 403 and an unknown method with 405. A
  // query parameter the document lacks, such as pagina, is let through.
  const struct {
    const char* metodo;
    const char* alvo;
    json corpo;
    int status;
    json resposta;
    const char* falta;  // part of the fault found; empty: none
  } casos[] = {
      {"GET", "/v1/versao", nullptr, 200, {{"api", 1}}, ""},
      {"GET", "/v1/versao", nullptr, 201, {{"api", 1}}, "no answer 201"},
      {"GET", "/v1/versao", nullptr, 200, {{"api", "1"}}, "$.api: is string"},
      {"GET", "/v1/versao", nullptr, 200, nullptr, "not JSON"},
      {"GET", "/v1/nada", nullptr, 404, erro, ""},
      {"GET", "/v1/nada", nullptr, 403, erro, ""},
      {"GET", "/v1/nada", nullptr, 200, {{"api", 1}}, "no such path"},
      {"DELETE", "/v1/versao", nullptr, 405, erro, ""},
      {"DELETE", "/v1/versao", nullptr, 404, erro, "no such method"},
      {"GET", "/v1/terminais/abc/display", nullptr, 404, erro, ""},
      {"GET", "/v1/terminais/300", nullptr, 400, erro, ""},
      {"GET", "/v1/terminais/300/display", nullptr, 200,
       {{"linhas", {"", ""}}, {"cursor", {{"linha", 1}, {"coluna", 0}, {"estilo", 14}}}}, "parameter n $: 300 beyond"},
      {"PUT", "/v1/terminais/0/ruido", {{"valor", 300}}, 400, erro, ""},
      {"PUT", "/v1/terminais/0/ruido", {{"valor", 300}}, 200, {{"ruido", 44}}, "accepted, yet"},
      {"PUT", "/v1/terminais/0/ruido", nullptr, 200, {{"ruido", 0}}, "no body"},
      {"POST", "/v1/terminais/0/esc", {{"agora", true}}, 200, {{"pendentes", 2}}, "a body, which the document"},
      {"POST", "/v1/terminais/0/esc", nullptr, 409, erro, ""},
      {"GET", "/v1/chamadas?funcao=LerBuffer&limite=10", nullptr, 200,
       {{"chamadas", json::array()}, {"proxima", 1}, {"total", 0}}, ""},
      {"GET", "/v1/chamadas?limite=dez", nullptr, 200, {{"chamadas", json::array()}, {"proxima", 1}, {"total", 0}},
       "limite is not an integer"},
      {"GET", "/v1/chamadas/contagem?pagina=2", nullptr, 200, {{"contagem", 0}}, ""},
      {"GET", "/v1/chamadas/contagem?terminal=256", nullptr, 200, {{"contagem", 0}}, "terminal $: 256 beyond the maximum"},
      {"POST", "/v1/roteiro", {{"roteiro", "{"}}, 400, {{"erro", "x"}, {"motivo", "y"}, {"linha", 1}, {"coluna", 2}}, ""},
  };
  for (const auto& caso : casos) {
    // The status is part of the trace because several rows share method and target.
    SCOPED_TRACE(std::string(caso.metodo) + " " + caso.alvo + " " + std::to_string(caso.status));
    const auto faltas = teste::FaltasNaConversa(caso.metodo, caso.alvo, caso.corpo, caso.status, caso.resposta);
    if (std::string(caso.falta).empty()) {
      EXPECT_TRUE(faltas.empty()) << faltas.front();
    } else {
      ASSERT_FALSE(faltas.empty());
      // Only the first fault is compared, so the expected one has to come before any other the row
      // causes.
      EXPECT_NE(faltas.front().find(caso.falta), std::string::npos) << faltas.front();
    }
  }
}

}  // namespace
