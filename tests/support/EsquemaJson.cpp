// JSON values checked against a JSON Schema (see EsquemaJson.h).
#include "EsquemaJson.h"

#include <cmath>
#include <set>
#include <string_view>

namespace teste {
namespace {

using Json = nlohmann::json;

// What a schema may say that checks nothing.
const std::set<std::string_view> kAnotacoes = {"description", "title", "default", "examples", "example", "summary"};

// Integers are numbers too, so they are tested before is_number; otherwise 3 would be called
// "number".
std::string Tipo(const Json& valor) {
  if (valor.is_null()) return "null";
  if (valor.is_boolean()) return "boolean";
  if (valor.is_number_integer()) return "integer";
  if (valor.is_number()) return "number";
  if (valor.is_string()) return "string";
  if (valor.is_array()) return "array";
  return "object";
}

bool DoTipo(const Json& valor, const std::string& tipo) {
  // A float without a fraction counts as an integer, as JSON Schema has it: 2.0 passes, 2.5 does
  // not.
  if (tipo == "integer")
    return valor.is_number_integer() || (valor.is_number_float() && std::trunc(valor.get<double>()) == valor.get<double>());
  // Tipo calls 3 an "integer", so comparing names would refuse it where a "number" is asked for.
  if (tipo == "number") return valor.is_number();
  return Tipo(valor) == tipo;
}

// Walks the schema and the value down together: Confere hands each keyword to ConfereUma, which
// calls Confere again for nested schemas, with `onde` growing into the path. It holds only
// references, so the root document and the fault list must outlive it.
class Conferente {
 public:
  Conferente(const Json& raiz, std::vector<std::string>& faltas) : raiz_(raiz), faltas_(faltas) {}

  void Confere(const Json& esquema, const Json& valor, const std::string& onde) {
    // A schema may be a plain boolean: true accepts whatever comes, false refuses it.
    if (esquema.is_boolean()) {
      if (!esquema.get<bool>()) Falta(onde, "not allowed here");
      return;
    }
    if (!esquema.is_object()) return Falta(onde, "the schema is not an object: " + esquema.dump());
    // Keywords are checked independently, so one value can collect several faults, and the
    // neighbours of a "$ref" are checked as well.
    for (const auto& [palavra, regra] : esquema.items()) ConfereUma(esquema, palavra, regra, valor, onde);
  }

 private:
  void Falta(const std::string& onde, const std::string& texto) { faltas_.push_back(onde + ": " + texto); }

  // Whether `valor` holds `esquema`, the faults kept aside.
  bool Cumpre(const Json& esquema, const Json& valor, const std::string& onde) {
    // A branch that does not hold is no fault by itself, so its faults go to a list of their own,
    // and only whether that list is empty comes back.
    std::vector<std::string> aparte;
    Conferente(raiz_, aparte).Confere(esquema, valor, onde);
    return aparte.empty();
  }

  void ConfereUma(const Json& esquema, const std::string& palavra, const Json& regra, const Json& valor,
                  const std::string& onde) {
    if (kAnotacoes.contains(palavra)) return;
    if (palavra == "$ref") {
      // Resolve takes the whole schema, not the reference's text, because it looks for "$ref" in
      // it and follows the chain to its end.
      const Json& alvo = Resolve(raiz_, esquema);
      if (alvo.is_null()) return Falta(onde, "a reference to nothing: " + regra.dump());
      return Confere(alvo, valor, onde);
    }
    if (palavra == "type") {
      // A single name is wrapped in an array so that one loop serves both forms; ["string",
      // "null"] accepts either type.
      const Json tipos = regra.is_array() ? regra : Json::array({regra});
      for (const auto& tipo : tipos)
        if (DoTipo(valor, tipo.get<std::string>())) return;
      return Falta(onde, "is " + Tipo(valor) + ", not " + regra.dump() + ": " + valor.dump());
    }
    if (palavra == "enum") {
      for (const auto& permitido : regra)
        if (permitido == valor) return;
      return Falta(onde, valor.dump() + " is not in " + regra.dump());
    }
    if (palavra == "const") {
      if (regra != valor) Falta(onde, valor.dump() + " is not " + regra.dump());
      return;
    }
    if (palavra == "minimum" || palavra == "maximum") {
      // A bound says nothing about values that are not numbers; refusing those is left to "type".
      // The object and array keywords below pass over other types in the same way.
      if (!valor.is_number()) return;
      // Both bounds are inclusive: with minimum 1, the value 1 passes and 0 is a fault.
      const bool fora = palavra == "minimum" ? valor.get<double>() < regra.get<double>() : valor.get<double>() > regra.get<double>();
      if (fora) Falta(onde, valor.dump() + " beyond the " + (palavra == "minimum" ? "minimum " : "maximum ") + regra.dump());
      return;
    }
    if (palavra == "properties") {
      if (!valor.is_object()) return;
      // A described member that is absent is no fault here; only "required" asks for its presence.
      for (const auto& [nome, sub] : regra.items())
        if (valor.contains(nome)) Confere(sub, valor[nome], onde + "." + nome);
      return;
    }
    if (palavra == "required") {
      if (!valor.is_object()) return;
      for (const auto& nome : regra)
        if (!valor.contains(nome.get<std::string>())) Falta(onde, "no \"" + nome.get<std::string>() + "\"");
      return;
    }
    if (palavra == "additionalProperties") {
      if (!valor.is_object()) return;
      // With no "properties" beside it, every member counts as additional.
      const Json& propriedades = esquema.contains("properties") ? esquema["properties"] : Json::object();
      for (const auto& [nome, sub] : valor.items()) {
        if (propriedades.contains(nome)) continue;
        // Only a literal false refuses the member by name; otherwise the rule is itself a schema
        // that the member must hold.
        if (regra == false) {
          Falta(onde, "\"" + nome + "\" is not described");
        } else {
          Confere(regra, sub, onde + "." + nome);
        }
      }
      return;
    }
    if (palavra == "items") {
      if (!valor.is_array()) return;
      for (std::size_t i = 0; i < valor.size(); ++i) Confere(regra, valor[i], onde + "[" + std::to_string(i) + "]");
      return;
    }
    if (palavra == "minItems" || palavra == "maxItems") {
      if (!valor.is_array()) return;
      const bool fora = palavra == "minItems" ? valor.size() < regra.get<std::size_t>() : valor.size() > regra.get<std::size_t>();
      if (fora) Falta(onde, std::to_string(valor.size()) + " items, " + palavra + " " + regra.dump());
      return;
    }
    if (palavra == "oneOf" || palavra == "anyOf") {
      int cumpridos = 0;
      // The value 5 against the branches "integer" and "number" counts 2, which satisfies anyOf
      // but breaks oneOf.
      for (const auto& ramo : regra) cumpridos += Cumpre(ramo, valor, onde) ? 1 : 0;
      if (palavra == "oneOf" && cumpridos != 1)
        Falta(onde, "holds " + std::to_string(cumpridos) + " of oneOf's schemas, not one: " + valor.dump());
      if (palavra == "anyOf" && cumpridos == 0) Falta(onde, "holds none of anyOf's schemas: " + valor.dump());
      return;
    }
    Falta(onde, "the schema's keyword \"" + palavra + "\" is not checked here");
  }

  const Json& raiz_;
  std::vector<std::string>& faltas_;
};

}  // namespace

const Json& Resolve(const Json& raiz, const Json& talvezReferencia) {
  // Static because a reference to it is returned. Other results point into `raiz` or are the
  // argument itself, so they last only as long as those do.
  static const Json kNada;
  const Json* atual = &talvezReferencia;
  // A value without "$ref" skips the loop and comes back as it is.
  for (int passos = 0; atual->is_object() && atual->contains("$ref"); ++passos) {
    const auto& referencia = (*atual)["$ref"];
    // The step limit ends references that go round in a circle: after 33 hops the answer is null.
    // References outside this document also give null.
    if (passos > 32 || !referencia.is_string() || !referencia.get<std::string>().starts_with("#/")) return kNada;
    // Dropping the "#" leaves a JSON pointer: "#/components/schemas/Estado" becomes
    // "/components/schemas/Estado".
    const Json::json_pointer ponteiro(referencia.get<std::string>().substr(1));
    // Asked first because at() throws when the pointer leads nowhere.
    if (!raiz.contains(ponteiro)) return kNada;
    atual = &raiz.at(ponteiro);
  }
  return *atual;
}

std::vector<std::string> FaltasNoEsquema(const Json& raiz, const Json& esquema, const Json& valor) {
  std::vector<std::string> faltas;
  Conferente(raiz, faltas).Confere(esquema, valor, "$");
  return faltas;
}

}  // namespace teste
