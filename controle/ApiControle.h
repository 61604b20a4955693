// The control API of the virtual terminal: HTTP requests with JSON bodies,
// answered against the network of terminals (README.md in this folder has
// every path, with an example each).
//
// Each request is refused (403) unless its Host is the loopback address at
// the server's port (127.0.0.1:<port>, [::1]:<port> or localhost:<port>)
// and it carries no Origin header: a web page open in the user's browser
// cannot drive the terminals, not even through a name that resolves to
// 127.0.0.1.
// More than one Host, or an absolute target (http://host:port/...) whose
// authority is not the Host, is a 400, as HTTP/1.1 has it. Every text of a
// request must be UTF-8 (it may come back in an answer's JSON), a body's
// JSON no deeper than roteiro::kProfundidadeMaxima: else 400.
// A request refused or malformed changes nothing. Errors come as
// {"erro": "<mensagem em português>"} with their status: 400 malformed,
// 401 without the secret (refused by the server, ServidorHttp.h, before
// the request reaches Atende), 403 refused, 404 unknown path, 405 a method
// the path does not take, 409 a scan or a key while the reader is not armed.
#pragma once

#include <cstdint>
#include <optional>

#include "Pedido.h"
#include "Rede.h"

namespace kova::controle {

// The API's version, as GET /v1/versao tells it. 2: every request carries
// the secret (ServidorHttp.h), and a client of version 1 gets a 401 that
// says so. The paths keep their /v1/.
inline constexpr int kVersaoApi = 2;

// The answer to one request; `porta` is the server's own. Nothing thrown
// leaves it: an unexpected failure is a 500 with its JSON.
Resposta Atende(Rede& rede, const Pedido& pedido, std::uint16_t porta);

class Esperas;
// The same on the server's thread, with its waits (POST /v1/espera): no
// answer now when the request waits, and then `conclui` gives it later.
std::optional<Resposta> Atende(Rede& rede, const Pedido& pedido, std::uint16_t porta, Esperas& esperas,
                               Conclusao conclui);

}  // namespace kova::controle
