// The control API's traffic checked against its OpenAPI document (the one
// built into the library, controle/openapi.json): the request's path,
// method, parameters and body, and the answer's status and body.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace teste {

// The document, read once.
const nlohmann::json& DocumentoDaApi();

// Where a request the API accepts breaks the document: its path and method
// are not there, a path or query parameter the operation describes is not
// of its schema (a query's other names are let be, as the API lets them
// be), the body (null: none) is not what the operation describes. Empty
// when it holds.
std::vector<std::string> FaltasNoPedido(const std::string& metodo, const std::string& alvo, const nlohmann::json& corpo);

// Where a request and its answer break the document: the answer's status
// is not one the operation describes (for a path the document does not
// have, anything but 404 or a refusal that comes before the path is looked
// for; for a method it does not give the path, anything but 405 or such a
// refusal) or its body is not of that status's schema; and an answer of
// success (2xx) to a request that FaltasNoPedido finds at fault.
std::vector<std::string> FaltasNaConversa(const std::string& metodo, const std::string& alvo,
                                          const nlohmann::json& corpo, int status, const nlohmann::json& resposta);

}  // namespace teste
