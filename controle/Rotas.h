// What the control API's paths share: the request as a handler sees it, the
// errors it answers with, reading the fields of a JSON body, and the tables
// of paths (Caminhos.h) each Api*.cpp file declares. A handler takes the
// network's lock itself, for as long as its own reading or change needs,
// and gives back JSON that is written out after the lock is let go.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Caminhos.h"
#include "Pedido.h"
#include "Rede.h"

namespace kova::controle {

class Esperas;

using Json = nlohmann::json;

// An answer other than 200, thrown by a handler before it changed anything.
struct ErroApi {
  int status;
  std::string mensagem;  // Portuguese, UTF-8
};

// How a handler answers later (POST /v1/espera): the server's waits and the
// answer's way back. A handler that keeps `conclui` sets `adiado`, and what
// it returns is not sent.
struct Adiamento {
  Esperas& esperas;
  Conclusao conclui;
  bool adiado = false;
};

struct Contexto {
  Rede& rede;
  const Json& corpo;                            // the JSON object sent; empty when none
  std::vector<std::string> numeros;             // the path's {n} parts as written, in order
  std::string porta;                            // the path's {porta} part
  std::map<std::string, std::string> consulta;  // the query's names and values, decoded
  Adiamento* adiamento = nullptr;               // none: every answer at once
};

struct Resultado {
  int status = 200;
  Json corpo = Json::object();
};

struct Rota {
  const char* metodo;
  const char* caminho;  // of Caminhos.h; its {n} any part: a handler refuses what is not a number it takes
  std::function<Resultado(const Contexto&)> atende;
};

std::span<const Rota> RotasDeTerminais();
std::span<const Rota> RotasDeChamadas();
std::span<const Rota> RotasDaReproducao();
std::span<const Rota> RotasDoRoteiro();
std::span<const Rota> RotasDaEspera();

// A handler that answers what `leitura` reads of the network, under its
// lock.
template <Json (*leitura)(const Rede&)>
Resultado Le(const Contexto& contexto) {
  const auto trava = contexto.rede.Trava();
  return {200, leitura(contexto.rede)};
}

// The answer as the server sends it: the JSON written out.
Resposta RespostaDe(int status, const Json& corpo);

// One of the eleven functions by its name without Lumarq_KOVA_; none for
// another name.
std::optional<KovaSimFuncao> FuncaoDoNome(std::string_view nome);

// Every table above and the network's own (ApiControle.cpp), in the order a
// request's path is looked for in them. openapi.json describes the same
// paths: a test holds the two to each other.
std::span<const std::span<const Rota>> TabelasDeRotas();

// Fields of the body: 400 when it is missing or of another kind.
int Inteiro(const Json& corpo, const char* nome, int minimo, int maximo);
bool Booleano(const Json& corpo, const char* nome);
const std::string& Texto(const Json& corpo, const char* nome);
// A text field of terminal bytes (Texto1252Json.h), as Windows-1252 bytes.
std::string Bytes(const Json& corpo, const char* nome);

// A terminal's number in the path: 0 to kMaiorTerminal, else 400 (whatever
// is written there: a sign, letters, a number of any size).
inline constexpr int kMaiorTerminal = 255;
int Terminal(const Contexto& contexto);

}  // namespace kova::controle
