// The control API's client on Boost.Beast (see ClienteHttp.h).
#include <utility>  // before Boost: asio/awaitable.hpp uses std::exchange without it

#include "ClienteHttp.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <exception>
#include <functional>

namespace kova::cliente {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Connects, hands the socket to `escreve`, reads the answer.
RespostaHttp Troca(std::string_view servidor, std::uint16_t porta, int segundos,
                   const std::function<void(tcp::socket&)>& escreve) {
  RespostaHttp resposta;
  try {
    asio::io_context io;
    tcp::socket socket(io);
    tcp::resolver resolvedor(io);
    asio::connect(socket, resolvedor.resolve(std::string(servidor), std::to_string(porta)));
    // A server that never answers does not hold the client for ever.
    const DWORD limite = static_cast<DWORD>(segundos) * 1000;
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limite), sizeof limite);
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&limite), sizeof limite);
    escreve(socket);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(boost::none);
    http::read(socket, buffer, parser);
    resposta.status = static_cast<int>(parser.get().result_int());
    resposta.corpo = parser.get().body();
    for (const auto& campo : parser.get()) resposta.cabecalhos.emplace_back(campo.name_string(), campo.value());
    beast::error_code ignorado;
    socket.shutdown(tcp::socket::shutdown_both, ignorado);
  } catch (const std::exception&) {
    resposta = {};
    resposta.erro = "N\u00e3o foi poss\u00edvel falar com o terminal virtual em " + std::string(servidor) + ":" + std::to_string(porta) +
                    " (ele est\u00e1 rodando com KOVASIM_CONTROLE?).";
  }
  return resposta;
}

}  // namespace

std::pair<std::string, std::string> Autorizacao(const std::string& chave) { return {"Authorization", "Bearer " + chave}; }

RespostaHttp Envia(std::uint16_t porta, std::string_view metodo, std::string_view alvo, std::string_view corpo,
                   const Cabecalhos& cabecalhos, int segundos) {
  return EnviaPara("127.0.0.1", porta, metodo, alvo, corpo, cabecalhos, segundos);
}

RespostaHttp EnviaPara(std::string_view servidor, std::uint16_t porta, std::string_view metodo, std::string_view alvo,
                       std::string_view corpo, const Cabecalhos& cabecalhos, int segundos) {
  const std::string host = (servidor.find(':') != std::string_view::npos ? "[" + std::string(servidor) + "]"
                                                                          : std::string(servidor)) +
                           ":" + std::to_string(porta);
  return Troca(servidor, porta, segundos, [&](tcp::socket& socket) {
    http::request<http::string_body> pedido;
    pedido.version(11);
    pedido.method_string(beast::string_view(metodo.data(), metodo.size()));
    pedido.target(beast::string_view(alvo.data(), alvo.size()));
    pedido.set(http::field::host, host);
    pedido.set(http::field::connection, "close");
    if (!corpo.empty()) {
      pedido.set(http::field::content_type, "application/json");
      pedido.body() = std::string(corpo);
    }
    for (const auto& [nome, valor] : cabecalhos) pedido.set(nome, valor);
    pedido.prepare_payload();
    http::write(socket, pedido);
  });
}

RespostaHttp EnviaBruto(std::uint16_t porta, std::string_view bytes, int segundos) {
  return Troca("127.0.0.1", porta, segundos,
               [&](tcp::socket& socket) { asio::write(socket, asio::buffer(bytes.data(), bytes.size())); });
}

bool Aceita(std::uint16_t porta) {
  asio::io_context io;
  tcp::socket socket(io);
  beast::error_code erro;
  socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), porta), erro);
  return !erro;
}

}  // namespace kova::cliente
