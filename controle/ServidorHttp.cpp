// The loopback HTTP server of the control API, on Boost.Beast (see
// ServidorHttp.h). The only file of the library that includes Beast.
#include <utility>  // before Boost: asio/awaitable.hpp uses std::exchange without it

#include "ServidorHttp.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <exception>
#include <optional>
#include <vector>

namespace kova::controle {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Relogio = std::chrono::steady_clock;

namespace {

std::string Erro(std::string_view mensagem) {
  std::string json = "{\"erro\":\"";
  json += mensagem;  // our own texts: no character to escape
  json += "\"}";
  return json;
}

// The atendente's answer; nothing it throws reaches the server's loop.
std::optional<Resposta> Protegido(const ServidorHttp::Atendente& atendente, const Pedido& pedido,
                                  const Conclusao& conclui) {
  try {
    return atendente(pedido, conclui);
  } catch (const std::exception&) {
    return Resposta{500, Erro("Erro interno do terminal virtual."), {}};
  } catch (...) {
    return Resposta{500, Erro("Erro interno do terminal virtual."), {}};
  }
}

class Sessao : public std::enable_shared_from_this<Sessao> {
 public:
  Sessao(tcp::socket socket, const ServidorHttp::Atendente& atendente)
      : socket_(std::move(socket)), atendente_(atendente) {}

  void Le() {
    parser_.emplace();
    parser_->body_limit(ServidorHttp::kLimiteCorpo);
    parser_->header_limit(ServidorHttp::kLimiteCabecalhos);
    lendo_ = true;
    desde_ = Relogio::now();
    http::async_read(socket_, buffer_, *parser_,
                     [eu = shared_from_this()](beast::error_code erro, std::size_t) { eu->AoLer(erro); });
  }

  bool Ociosa(Relogio::time_point agora) const {
    return lendo_ && agora - desde_ > std::chrono::seconds(ServidorHttp::kSegundosOcioso);
  }
  void Fecha() {
    beast::error_code ignorado;
    socket_.close(ignorado);
  }
  bool Aberta() const { return socket_.is_open(); }

 private:
  void AoLer(beast::error_code erro) {
    lendo_ = false;
    if (erro == http::error::body_limit) return Escreve({413, Erro("Corpo do pedido grande demais."), {}}, false);
    if (erro == http::error::header_limit) return Escreve({431, Erro("Cabe\u00e7alhos do pedido grandes demais."), {}}, false);
    if (erro && erro.category() == http::make_error_code(http::error::bad_target).category() &&
        erro != http::error::end_of_stream && erro != http::error::partial_message)
      return Escreve({400, Erro("Pedido HTTP malformado."), {}}, false);
    if (erro) return Fecha();
    const auto& pedido = parser_->get();
    Pedido meu;
    meu.metodo = std::string(pedido.method_string());
    meu.alvo = std::string(pedido.target());
    if (const auto host = pedido.find(http::field::host); host != pedido.end()) meu.host = std::string(host->value());
    meu.temOrigem = pedido.find(http::field::origin) != pedido.end();
    meu.corpo = pedido.body();
    // An answer given later is written from a task of the server's thread.
    const bool continua = pedido.keep_alive();
    const Conclusao conclui = [eu = shared_from_this(), continua](Resposta resposta) {
      asio::post(eu->socket_.get_executor(), [eu, continua, resposta = std::move(resposta)]() mutable {
        eu->Escreve(std::move(resposta), continua);
      });
    };
    if (auto resposta = Protegido(atendente_, meu, conclui)) Escreve(std::move(*resposta), continua);
  }

  void Escreve(Resposta resposta, bool continua) {
    resposta_ = {};
    resposta_.version(11);
    resposta_.result(static_cast<http::status>(resposta.status));
    resposta_.set(http::field::content_type, "application/json; charset=utf-8");
    resposta_.set(http::field::cache_control, "no-store");
    if (!resposta.permitidos.empty()) resposta_.set(http::field::allow, resposta.permitidos);
    resposta_.body() = std::move(resposta.corpo);
    resposta_.keep_alive(continua);
    resposta_.prepare_payload();
    http::async_write(socket_, resposta_, [eu = shared_from_this(), continua](beast::error_code erro, std::size_t) {
      if (erro || !continua) {
        beast::error_code ignorado;
        eu->socket_.shutdown(tcp::socket::shutdown_send, ignorado);
        return eu->Fecha();
      }
      eu->Le();
    });
  }

  tcp::socket socket_;
  const ServidorHttp::Atendente& atendente_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> resposta_;
  bool lendo_ = false;
  Relogio::time_point desde_{};
};

}  // namespace

struct ServidorHttp::Interno {
  asio::io_context io{1};
  tcp::acceptor aceitador{io};
  std::vector<std::weak_ptr<Sessao>> sessoes;
  std::atomic<bool> parar{false};
  const Atendente* atendente = nullptr;
  // The one alarm (Desperta), kept by Executa's own loop: an Asio timer
  // would start a thread of the library's own.
  std::optional<Relogio::time_point> alarme;
  std::function<void()> tarefaDoAlarme;
  Relogio::time_point volta{};  // when the loop looks around next

  Relogio::time_point ProximaVolta() {
    volta = Relogio::now() + std::chrono::milliseconds(200);
    if (alarme && *alarme < volta) volta = *alarme;
    return volta;
  }

  void DisparaAlarme() {
    if (!alarme || Relogio::now() < *alarme) return;
    alarme.reset();
    const std::function<void()> tarefa = std::move(tarefaDoAlarme);
    tarefa();
  }

  void Aceita() {
    aceitador.async_accept([this](beast::error_code erro, tcp::socket socket) {
      if (erro) {
        if (aceitador.is_open() && !parar) Aceita();
        return;
      }
      Limpa();
      if (static_cast<int>(sessoes.size()) >= kConexoesSimultaneas) {
        beast::error_code ignorado;
        socket.close(ignorado);
      } else {
        auto sessao = std::make_shared<Sessao>(std::move(socket), *atendente);
        sessoes.push_back(sessao);
        sessao->Le();
      }
      Aceita();
    });
  }

  // Forgets the sessions that ended; closes those idle too long.
  void Limpa() {
    const auto agora = Relogio::now();
    std::erase_if(sessoes, [&](const std::weak_ptr<Sessao>& fraca) {
      const auto sessao = fraca.lock();
      if (sessao && sessao->Ociosa(agora)) sessao->Fecha();
      return !sessao || !sessao->Aberta();
    });
  }
};

ServidorHttp::ServidorHttp() : interno_(std::make_unique<Interno>()) {}

ServidorHttp::~ServidorHttp() = default;

std::string ServidorHttp::Escuta(std::uint16_t porta) {
  beast::error_code erro;
  const tcp::endpoint local(asio::ip::address_v4::loopback(), porta);
  auto& aceitador = interno_->aceitador;
  aceitador.open(local.protocol(), erro);
  // Exclusive: no other program can take the port over while it is ours.
  if (!erro) {
    const BOOL sim = TRUE;
    if (setsockopt(aceitador.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&sim),
                   sizeof sim) != 0)
      erro = beast::error_code(WSAGetLastError(), asio::error::get_system_category());
  }
  if (!erro) aceitador.bind(local, erro);
  if (!erro) aceitador.listen(asio::socket_base::max_listen_connections, erro);
  if (erro) {
    aceitador.close(erro);
    return "N\u00e3o foi poss\u00edvel escutar em 127.0.0.1:" + std::to_string(porta) + ".";
  }
  return {};
}

std::uint16_t ServidorHttp::Porta() const {
  beast::error_code erro;
  const auto local = interno_->aceitador.local_endpoint(erro);
  return erro ? 0 : local.port();
}

void ServidorHttp::Executa(const Atendente& atendente) {
  Interno& eu = *interno_;
  eu.atendente = &atendente;
  if (eu.aceitador.is_open()) eu.Aceita();
  while (!eu.parar) {
    try {
      eu.io.run_until(eu.ProximaVolta());
      eu.DisparaAlarme();
    } catch (...) {
      // a handler's failure ends that connection only
    }
    if (eu.io.stopped()) eu.io.restart();
    eu.Limpa();
  }
  beast::error_code ignorado;
  eu.aceitador.close(ignorado);
  for (const auto& fraca : eu.sessoes) {
    if (const auto sessao = fraca.lock()) sessao->Fecha();
  }
  // The handlers of what was cancelled run now, and the sessions go.
  eu.io.restart();
  try {
    eu.io.poll();
  } catch (...) {
  }
  eu.sessoes.clear();
}

void ServidorHttp::Para() {
  interno_->parar = true;
  interno_->io.stop();
}

void ServidorHttp::Posta(std::function<void()> tarefa) { asio::post(interno_->io, std::move(tarefa)); }

void ServidorHttp::Desperta(std::chrono::steady_clock::time_point quando, std::function<void()> tarefa) {
  Interno& eu = *interno_;
  eu.alarme = quando;
  eu.tarefaDoAlarme = std::move(tarefa);
  if (quando < eu.volta) eu.io.stop();  // the loop looks again sooner
}

}  // namespace kova::controle
