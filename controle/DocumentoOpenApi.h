// The control API's OpenAPI document (openapi.json in this folder): every
// path, its bodies, answers and errors. Built into the library from that
// file at build time, served at GET /v1/openapi.json and shipped beside
// KovaSim.exe; the tests check their traffic against it.
#pragma once

#include <string_view>

namespace kova::controle {

// The document's text, UTF-8 JSON, as in openapi.json.
std::string_view DocumentoOpenApi();

}  // namespace kova::controle
