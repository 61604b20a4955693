// The virtual terminal's control API as a test reaches it from outside, over
// HTTP: the port its library says, and requests with JSON answers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "ClienteHttp.h"

namespace teste {

// The port a port file names (ArquivoDaPorta.h), once the library has written
// it (a few seconds at most); 0 when it never does.
std::uint16_t PortaNoArquivo(const std::wstring& arquivo);

// The port the library of `processo` listens on, from its own port file.
std::uint16_t PortaDoControle(DWORD processo);

struct RespostaJson {
  int status = 0;
  nlohmann::json corpo;  // null when the answer was not JSON
};

// The secret of the API at `porta`: from the port file that names it (the
// newest), else KOVASIM_CONTROLE_CHAVE; empty when neither says it.
std::string ChaveDoControle(std::uint16_t porta);

// One request to the API at `porta`: the answer's status and JSON. The
// API's secret goes with it by itself (ChaveDoControle), unless
// `cabecalhos` carries an Authorization of its own. The request and its
// answer are checked against the API's document (ConfereDocumento.h): a
// fault there fails the test.
RespostaJson Pede(std::uint16_t porta, const std::string& metodo, const std::string& alvo,
                  const nlohmann::json& corpo = nullptr, const kova::cliente::Cabecalhos& cabecalhos = {});

}  // namespace teste
