// The control API's traffic checked against its document (ConfereDocumento.h).
#include "ConfereDocumento.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "Consulta.h"
#include "DocumentoOpenApi.h"
#include "EsquemaJson.h"

namespace teste {
namespace {

using Json = nlohmann::json;

// Answers the server gives before it looks for the path: a request that is
// not HTTP or over a limit, one without the secret, a refused Host or
// Origin, an unexpected failure.
constexpr int kRecusasAntesDoCaminho[] = {400, 401, 403, 413, 431, 500};

// Cuts at each slash and drops empty parts, so "/a//b/" and "a/b" both give a and b. The views
// point into the caller's text, which must outlive them.
std::vector<std::string_view> Partes(std::string_view caminho) {
  std::vector<std::string_view> partes;
  while (!caminho.empty()) {
    const auto barra = caminho.find('/');
    if (barra != 0) partes.push_back(caminho.substr(0, barra));
    caminho = barra == std::string_view::npos ? std::string_view() : caminho.substr(barra + 1);
  }
  return partes;
}

// The path of the document that `partes` is, with the values of its
// parameters; the one with most literal parts when several fit.
struct Achado {
  // The path as the document writes it, braces included, so it serves as the key into "paths".
  std::string caminho;
  // Keyed by the name without its braces; the values are the request's text just as it was sent,
  // not yet converted.
  std::map<std::string, std::string> parametros;
};

// Tries each path of the document with the same number of parts. For a/b, "/a/{x}" fits with one
// literal part and "/a/b" with two, so the second is taken. Gives nullopt when none fits.
std::optional<Achado> AchaCaminho(const std::vector<std::string_view>& partes) {
  std::optional<Achado> melhor;
  // Starts below zero so that a path made of parameters alone, with 0 literal parts, can still be
  // taken.
  int melhoresLiterais = -1;
  for (const auto& [caminho, item] : DocumentoDaApi()["paths"].items()) {
    const auto modelo = Partes(caminho);
    if (modelo.size() != partes.size()) continue;
    Achado achado{caminho, {}};
    int literais = 0;
    bool casa = true;
    for (std::size_t i = 0; casa && i < modelo.size(); ++i) {
      // A bare "{}" names no parameter and is compared as literal text.
      if (modelo[i].size() > 2 && modelo[i].front() == '{' && modelo[i].back() == '}') {
        achado.parametros[std::string(modelo[i].substr(1, modelo[i].size() - 2))] = std::string(partes[i]);
      } else {
        casa = modelo[i] == partes[i];
        ++literais;
      }
    }
    // Strictly greater: on a tie the path met first stays.
    if (casa && literais > melhoresLiterais) {
      melhor = std::move(achado);
      melhoresLiterais = literais;
    }
  }
  return melhor;
}

// A parameter's text as the JSON value its schema speaks of: a number for
// an integer, else the text; null when it is not a number an integer needs.
Json ValorDoParametro(const Json& esquema, const std::string& texto) {
  const Json& resolvido = Resolve(DocumentoDaApi(), esquema);
  if (resolvido.value("type", "") != "integer") return texto;
  long long numero = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
  // from_chars stops at the first character that is not part of the number: "12a" reads 12 and
  // leaves the end at the "a", so the end is compared too. A number too large for long long also
  // gives null.
  if (erro != std::errc{} || fim != texto.data() + texto.size() || texto.empty()) return nullptr;
  return numero;
}

// The document names its operations by the method in lower case.
std::string Minusculo(std::string metodo) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char may hold.
  std::transform(metodo.begin(), metodo.end(), metodo.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return metodo;
}

std::string Nome(const std::string& metodo, const std::string& caminho) { return metodo + " " + caminho; }

void Acrescenta(std::vector<std::string>& faltas, const std::string& prefixo, const std::vector<std::string>& novas) {
  for (const auto& falta : novas) faltas.push_back(prefixo + falta);
}

// Gathers the parameters declared on the path, shared by its operations, then those of the
// operation itself, and checks each against the value the request gave. A value that does not
// convert is reported once and skips the schema check.
std::vector<std::string> FaltasDosParametros(const Json& operacao, const std::string& nome, const Achado& achado,
                                             const std::map<std::string, std::string>& consulta) {
  const Json& raiz = DocumentoDaApi();
  std::vector<std::string> faltas;
  std::vector<Json> parametros;
  for (const Json* lista : {&raiz["paths"][achado.caminho], &operacao})
    if (lista->contains("parameters"))
      for (const auto& parametro : (*lista)["parameters"]) parametros.push_back(Resolve(raiz, parametro));
  for (const Json& parametro : parametros) {
    const std::string nomeDele = parametro["name"];
    const auto& valores = parametro["in"] == "path" ? achado.parametros : consulta;
    const auto valor = valores.find(nomeDele);
    if (valor == valores.end()) {
      if (parametro.value("required", false)) faltas.push_back(nome + ": the parameter " + nomeDele + " is missing");
      continue;
    }
    const Json convertido = ValorDoParametro(parametro["schema"], valor->second);
    if (convertido.is_null()) {
      faltas.push_back(nome + ": the parameter " + nomeDele + " is not an integer: " + valor->second);
      continue;
    }
    Acrescenta(faltas, nome + ": the parameter " + nomeDele + " ", FaltasNoEsquema(raiz, parametro["schema"], convertido));
  }
  return faltas;
}

}  // namespace

const Json& DocumentoDaApi() {
  // Parsed on the first call; the references handed out stay good until the program ends.
  // Malformed text throws from here.
  static const Json documento = Json::parse(kova::controle::DocumentoOpenApi());
  return documento;
}

std::vector<std::string> FaltasNoPedido(const std::string& metodo, const std::string& alvo, const Json& corpo) {
  const Json& raiz = DocumentoDaApi();
  const auto interrogacao = alvo.find('?');
  // Without a "?" the position is npos and substr takes the whole target.
  const auto achado = AchaCaminho(Partes(std::string_view(alvo).substr(0, interrogacao)));
  if (!achado) return {alvo + ": no such path in the document"};
  const std::string minusculo = Minusculo(metodo);
  const std::string nome = Nome(metodo, achado->caminho);
  const Json& item = raiz["paths"][achado->caminho];
  // Asked before indexing: operator[] on a const Json needs the key to be there and cannot add it.
  if (!item.contains(minusculo)) return {nome + ": no such operation in the document"};
  const Json& operacao = item[minusculo];
  std::vector<std::string> faltas = FaltasDosParametros(
      operacao, nome, *achado,
      interrogacao == std::string::npos ? std::map<std::string, std::string>() : kova::controle::Consulta(alvo.substr(interrogacao + 1)));
  if (!operacao.contains("requestBody")) {
    // A null corpo means no body was sent, so any other value counts as one, even an empty object.
    if (!corpo.is_null()) faltas.push_back(nome + ": a body, which the document does not describe: " + corpo.dump());
  } else if (corpo.is_null()) {
    if (operacao["requestBody"].value("required", false)) faltas.push_back(nome + ": no body");
  } else {
    Acrescenta(faltas, nome + ": the request's body ",
               FaltasNoEsquema(raiz, operacao["requestBody"]["content"]["application/json"]["schema"], corpo));
  }
  return faltas;
}

// A request that matches no operation can only be refused, so its status and error body are
// checked alone. Otherwise the answer is held to the operation's description, and the request too
// when it succeeded.
std::vector<std::string> FaltasNaConversa(const std::string& metodo, const std::string& alvo, const Json& corpo,
                                          int status, const Json& resposta) {
  const Json& raiz = DocumentoDaApi();
  const std::string codigo = std::to_string(status);
  const std::string oQue = metodo + " " + alvo + " answered " + codigo + " " + resposta.dump() + ": ";
  if (resposta.is_null()) return {oQue + "the answer is not JSON"};
  const auto interrogacao = alvo.find('?');
  const auto achado = AchaCaminho(Partes(std::string_view(alvo).substr(0, interrogacao)));
  const std::string minusculo = Minusculo(metodo);
  // The test of achado comes first, so the path is read only when there is one.
  const bool semOperacao = !achado || !raiz["paths"][achado->caminho].contains(minusculo);
  if (semOperacao) {
    const int esperado = achado ? 405 : 404;
    const bool recusa = std::find(std::begin(kRecusasAntesDoCaminho), std::end(kRecusasAntesDoCaminho), status) !=
                        std::end(kRecusasAntesDoCaminho);
    std::vector<std::string> faltas;
    if (status != esperado && !recusa)
      faltas.push_back(oQue + (achado ? "the document gives the path no such method" : "no such path in the document"));
    // The body must be of the Erro schema whatever the status was, so a wrong status and a wrong
    // body are both reported.
    Acrescenta(faltas, oQue, FaltasNoEsquema(raiz, raiz["components"]["schemas"]["Erro"], resposta));
    return faltas;
  }
  const Json& operacao = raiz["paths"][achado->caminho][minusculo];
  const std::string nome = Nome(metodo, achado->caminho);
  // Responses are looked up by the exact status as text, "200" for 200.
  if (!operacao["responses"].contains(codigo)) return {oQue + "the document gives " + nome + " no answer " + codigo};
  const Json& descrita = Resolve(raiz, operacao["responses"][codigo]);
  std::vector<std::string> faltas;
  Acrescenta(faltas, oQue, FaltasNoEsquema(raiz, descrita["content"]["application/json"]["schema"], resposta));
  // Only success puts the request at fault: a test may send a broken one on purpose, and a refusal
  // the document describes is then the right answer.
  if (status >= 200 && status < 300) Acrescenta(faltas, oQue + "accepted, yet ", FaltasNoPedido(metodo, alvo, corpo));
  return faltas;
}

}  // namespace teste
