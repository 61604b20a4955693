// Fuzz target: one request to the control API in the form the HTTP server
// hands it on (method, target, Host, body), answered against a network
// without any socket. Whatever it holds, the answer is a success or a
// refusal (4xx), never 500, and its body a JSON object; an error has its text.
//
// The input: the method, the target and the Host, each ended by a line end,
// then the body.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ApiControle.h"
#include "Rede.h"

namespace {

using namespace kova;

constexpr std::uint16_t kPorta = 8411;

// A property that does not hold: a finding, named on the log.
void Confere(bool condicao, const char* oQue) {
  if (condicao) return;
  std::fprintf(stderr, "propriedade violada: %s\n", oQue);
  std::abort();
}

std::string_view Linha(std::string_view& texto) {
  const auto fim = texto.find('\n');
  const std::string_view linha = texto.substr(0, fim);
  texto = fim == std::string_view::npos ? std::string_view() : texto.substr(fim + 1);
  return linha;
}

Rede& Unica() {
  static double agora = 0;
  static Rede rede([] { return agora += 1; });
  return rede;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  controle::Pedido pedido;
  pedido.metodo = std::string(Linha(texto));
  pedido.alvo = std::string(Linha(texto));
  pedido.host = std::string(Linha(texto));
  pedido.corpo = std::string(texto);

  Rede& rede = Unica();
  {
    const auto trava = rede.Trava();
    rede.Reinicia();
  }
  rede.IniciaComunicacao();
  const controle::Resposta resposta = controle::Atende(rede, pedido, kPorta);
  // A few calls of the program against whatever the request started.
  rede.EscreveDisplay(0, "Senha:");
  for (int i = 0; i < 4; ++i) rede.LerBuffer(0);

  Confere(resposta.status != 500, "no internal error");
  Confere(resposta.status == 200 || resposta.status == 201 || (resposta.status >= 400 && resposta.status < 500),
          "a success or a refusal of the request");
  const auto json = nlohmann::json::parse(resposta.corpo, nullptr, false);
  Confere(json.is_object(), "the answer is a JSON object");
  if (resposta.status >= 400) Confere(json.contains("erro") && json["erro"].is_string(), "an error has its text");
  Confere((resposta.status == 405) == !resposta.permitidos.empty(), "a 405 names the methods the path takes");
  return 0;
}
