// One HTTP request as the control API sees it, and its answer: plain data,
// so that the API's own code knows nothing of the HTTP library.
#pragma once

#include <functional>
#include <string>

namespace kova::controle {

struct Pedido {
  std::string metodo;  // "GET", "POST", "PUT", "DELETE", ...
  std::string alvo;    // the path and its query ("/v1/chamadas?desde=3"), or both after "http://<host>"
  std::string host;    // the Host header; empty when there was none
  bool hostRepetido = false;  // more than one Host header came
  bool temOrigem = false;  // whether an Origin header came (a web page's request)
  std::string corpo;
};

struct Resposta {
  int status = 200;
  std::string corpo;  // JSON, UTF-8
  std::string permitidos;  // for 405: the methods the path takes ("GET, POST")
};

// The way back of an answer given later: called once, on the server's
// thread.
using Conclusao = std::function<void(Resposta)>;

}  // namespace kova::controle
