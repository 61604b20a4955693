// A small checker of JSON values against JSON Schema: the part of it that
// the control API's OpenAPI document uses (type, enum, const, properties,
// required, additionalProperties, items, minItems, maxItems, minimum,
// maximum, oneOf, anyOf, and $ref to "#/..." in the document). A keyword
// outside that part is a fault itself, so a document that starts using one
// cannot pass unchecked.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace teste {

// Where `valor` breaks `esquema`, each fault with its place in the value
// ("$.chamadas[0].funcao"); empty when it holds. `raiz` is the document
// the references are resolved in.
std::vector<std::string> FaltasNoEsquema(const nlohmann::json& raiz, const nlohmann::json& esquema,
                                         const nlohmann::json& valor);

// The value a reference ("#/components/schemas/Estado") names in `raiz`,
// and the references it names in turn; null when it names nothing.
const nlohmann::json& Resolve(const nlohmann::json& raiz, const nlohmann::json& talvezReferencia);

}  // namespace teste
