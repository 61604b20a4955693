// The loopback HTTP server of the control API, on Boost.Beast (see
// ServidorHttp.h). The only file of the library that includes Beast.
#include <utility>  // before Boost: asio/awaitable.hpp uses std::exchange without it

#include "ServidorHttp.h"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/windows/overlapped_ptr.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <chrono>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include <mswsock.h>  // AcceptEx; after Asio's winsock2.h

namespace {

// Asio's headers start Winsock from a static object of their own, that is
// from the library's DllMain, and stop it at the unloading; but WSAStartup
// may load other DLLs, which DllMain must never do ("Dynamic-Link Library
// Best Practices"). Made before any object of Asio's (init_priority), this
// one tells Asio that Winsock is ours: the server starts it on its own
// thread (Winsock below), only when the API is asked for. WS2_32 stays in
// the library's imports: loading an imported DLL is the loader's work, done
// before DllMain, not DllMain's.
__attribute__((init_priority(101))) boost::asio::detail::winsock_init<>::manual winsockDoServidor;

}  // namespace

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

// Winsock for as long as the server lives, started on the server's thread.
class Winsock {
 public:
  Winsock() {
    WSADATA dados;
    iniciado_ = WSAStartup(MAKEWORD(2, 2), &dados) == 0;
  }
  ~Winsock() {
    if (iniciado_) WSACleanup();
  }
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;
  bool Iniciado() const { return iniciado_; }

 private:
  bool iniciado_ = false;
};

// A socket of ours that no child process inherits: the host program may
// start children with inherited handles (bInheritHandles), and a child
// holding the listening socket would keep the port open with no one to
// answer, or a connection open after we closed it.
SOCKET SocketNaoHerdavel(int familia) {
  SOCKET socket = WSASocketW(familia, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                             WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET && WSAGetLastError() == WSAEINVAL) {
    // A system without the flag (before Windows 7 SP1): cleared at once.
    socket = WSASocketW(familia, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
    if (socket != INVALID_SOCKET)
      SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
  }
  return socket;
}

// A socket closed when no one took it over.
struct SocketProprio {
  SOCKET socket = INVALID_SOCKET;
  explicit SocketProprio(SOCKET s) : socket(s) {}
  ~SocketProprio() {
    if (socket != INVALID_SOCKET) closesocket(socket);
  }
  SocketProprio(const SocketProprio&) = delete;
  SocketProprio& operator=(const SocketProprio&) = delete;
  SOCKET Solta() { return std::exchange(socket, INVALID_SOCKET); }
};

bool IguaisEmTempoConstante(std::string_view dado, std::string_view esperado) {
  // The time depends on the secret's length alone, never on where the two
  // first differ.
  unsigned diferenca = dado.size() == esperado.size() ? 0u : 1u;
  for (std::size_t i = 0; i < esperado.size(); ++i)
    diferenca |= static_cast<unsigned char>(esperado[i]) ^ (i < dado.size() ? static_cast<unsigned char>(dado[i]) : 0u);
  return diferenca == 0;
}

// The secret an Authorization header carries ("Bearer <chave>", the word in
// any case); none for another scheme.
std::optional<std::string_view> ChaveDoCabecalho(std::string_view valor) {
  constexpr std::string_view kEsquema = "bearer";
  if (valor.size() <= kEsquema.size() || valor[kEsquema.size()] != ' ') return std::nullopt;
  for (std::size_t i = 0; i < kEsquema.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(valor[i])) != kEsquema[i]) return std::nullopt;
  }
  valor.remove_prefix(kEsquema.size());
  while (!valor.empty() && valor.front() == ' ') valor.remove_prefix(1);
  return valor;
}

bool Publico(const http::request<http::string_body>& pedido) {
  const std::string_view alvo(pedido.target().data(), pedido.target().size());
  const std::string_view caminho = alvo.substr(0, alvo.find('?'));
  return pedido.method() == http::verb::get &&
         std::find(ServidorHttp::kCaminhosPublicos.begin(), ServidorHttp::kCaminhosPublicos.end(), caminho) !=
             ServidorHttp::kCaminhosPublicos.end();
}

// The refusal of a request without the right secret; none when it may go on.
std::optional<Resposta> SemAChave(const http::request<http::string_body>& pedido, std::string_view chave) {
  if (Publico(pedido)) return std::nullopt;
  const auto [primeiro, fim] = pedido.equal_range(http::field::authorization);
  if (primeiro == fim)
    return Resposta{401, Erro("Pedido recusado: falta a chave do controle. Desde a vers\u00e3o 2 da API, cada pedido leva "
                              "o cabe\u00e7alho Authorization: Bearer <chave>, com a chave da segunda linha do arquivo "
                              "da porta."), {}};
  const auto dada = ChaveDoCabecalho(std::string_view(primeiro->value().data(), primeiro->value().size()));
  if (std::next(primeiro) != fim || !dada || !IguaisEmTempoConstante(*dada, chave))
    return Resposta{401, Erro("Pedido recusado: a chave do controle n\u00e3o confere (cabe\u00e7alho Authorization: "
                              "Bearer <chave>, com a chave da segunda linha do arquivo da porta)."), {}};
  return std::nullopt;
}

// Whether more than one Host header came (then the API refuses the request:
// which of them names the server cannot be told).
bool HostRepetido(const http::request<http::string_body>& pedido) {
  const auto [primeiro, fim] = pedido.equal_range(http::field::host);
  return primeiro != fim && std::next(primeiro) != fim;
}

// The atendente's answer; nothing it throws reaches the server's loop.
std::optional<Resposta> Protegido(const ServidorHttp::Atendente& atendente, const Pedido& pedido,
                                  const Conclusao& conclui) {
  try {
    return atendente(pedido, conclui);
  } catch (...) {
    return Resposta{500, Erro("Erro interno do terminal virtual."), {}};
  }
}

class Sessao : public std::enable_shared_from_this<Sessao> {
 public:
  Sessao(tcp::socket socket, const ServidorHttp::Atendente& atendente, const std::string& chave)
      : socket_(std::move(socket)), atendente_(atendente), chave_(chave) {}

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
    if (auto recusa = SemAChave(pedido, chave_)) return Escreve(std::move(*recusa), pedido.keep_alive());
    Pedido meu;
    meu.metodo = std::string(pedido.method_string());
    meu.alvo = std::string(pedido.target());
    if (const auto host = pedido.find(http::field::host); host != pedido.end()) meu.host = std::string(host->value());
    meu.hostRepetido = HostRepetido(pedido);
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
    if (resposta.status == 401) resposta_.set(http::field::www_authenticate, "Bearer");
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
  const std::string& chave_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> resposta_;
  bool lendo_ = false;
  Relogio::time_point desde_{};
};

// One listening socket (127.0.0.1 or [::1]) and its accepting. The socket
// each connection comes on is made here, not inheritable, and given to
// AcceptEx, since Asio's own accepting makes it inheritable beforehand.
class Aceitador {
 public:
  using AoAceitar = std::function<void(tcp::socket)>;

  explicit Aceitador(asio::io_context& io) : io_(io), aceitador_(io) {}

  beast::error_code Escuta(const tcp::endpoint& local) {
    beast::error_code erro;
    const SOCKET socket = SocketNaoHerdavel(local.protocol().family());
    if (socket == INVALID_SOCKET) return {WSAGetLastError(), asio::error::get_system_category()};
    aceitador_.assign(local.protocol(), socket, erro);
    if (erro) {
      closesocket(socket);
      return erro;
    }
    // Exclusive: no other program can take the port over while it is ours.
    if (!Opcao(SOL_SOCKET, SO_EXCLUSIVEADDRUSE, TRUE, erro)) return Fecha(erro);
    if (local.protocol() == tcp::v6() && !Opcao(IPPROTO_IPV6, IPV6_V6ONLY, TRUE, erro)) return Fecha(erro);
    aceitador_.bind(local, erro);
    if (!erro) aceitador_.listen(asio::socket_base::max_listen_connections, erro);
    if (erro) return Fecha(erro);
    return {};
  }

  bool Aberto() const { return aceitador_.is_open(); }
  std::uint16_t Porta() const {
    beast::error_code erro;
    const auto local = aceitador_.local_endpoint(erro);
    return erro ? 0 : local.port();
  }
  void Fecha() {
    beast::error_code ignorado;
    aceitador_.close(ignorado);
  }

  // Accepts one connection, then calls `aoAceitar` with it; on a failure,
  // or once closed, calls `depois` with the error instead.
  void Aceita(AoAceitar aoAceitar, std::function<void(beast::error_code)> depois) {
    beast::error_code erroLocal;
    const auto protocolo = aceitador_.local_endpoint(erroLocal).protocol();
    auto novo = std::make_shared<SocketProprio>(SocketNaoHerdavel(protocolo.family()));
    if (erroLocal || novo->socket == INVALID_SOCKET) {
      // Told from the loop, not from here: `depois` may accept again.
      const beast::error_code erro = erroLocal ? erroLocal : beast::error_code(WSAGetLastError(), asio::error::get_system_category());
      return asio::post(io_, [depois, erro] { depois(erro); });
    }
    auto enderecos = std::make_shared<std::array<char, 2 * (sizeof(sockaddr_in6) + 16)>>();
    const SOCKET escuta = aceitador_.native_handle();
    asio::windows::overlapped_ptr sobreposto(
        io_, [novo, enderecos, escuta, protocolo, this, aoAceitar, depois](beast::error_code erro, std::size_t) {
          if (!erro && setsockopt(novo->socket, SOL_SOCKET, SO_UPDATE_ACCEPT_CONTEXT,
                                  reinterpret_cast<const char*>(&escuta), sizeof escuta) != 0)
            erro = {WSAGetLastError(), asio::error::get_system_category()};
          tcp::socket conectado(io_);
          if (!erro) conectado.assign(protocolo, novo->socket, erro);
          if (erro) return depois(erro);
          novo->Solta();
          aoAceitar(std::move(conectado));
        });
    DWORD recebidos = 0;
    const DWORD tamanho = sizeof(sockaddr_in6) + 16;
    if (!AcceptEx(escuta, novo->socket, enderecos->data(), 0, tamanho, tamanho, &recebidos, sobreposto.get()) &&
        WSAGetLastError() != ERROR_IO_PENDING) {
      sobreposto.complete(beast::error_code(WSAGetLastError(), asio::error::get_system_category()), 0);
    } else {
      sobreposto.release();
    }
  }

 private:
  bool Opcao(int nivel, int nome, BOOL valor, beast::error_code& erro) {
    if (setsockopt(aceitador_.native_handle(), nivel, nome, reinterpret_cast<const char*>(&valor), sizeof valor) == 0)
      return true;
    erro = {WSAGetLastError(), asio::error::get_system_category()};
    return false;
  }
  beast::error_code Fecha(beast::error_code erro) {
    Fecha();
    return erro;
  }

  asio::io_context& io_;
  tcp::acceptor aceitador_;
};

}  // namespace

struct ServidorHttp::Interno {
  explicit Interno(std::string c) : chave(std::move(c)) {}

  Winsock winsock;  // first made, last gone
  std::string chave;
  asio::io_context io{1};
  Aceitador ipv4{io};
  Aceitador ipv6{io};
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

  void Aceita(Aceitador& aceitador) {
    aceitador.Aceita(
        [this, &aceitador](tcp::socket socket) {
          Limpa();
          if (static_cast<int>(sessoes.size()) >= kConexoesSimultaneas) {
            beast::error_code ignorado;
            socket.close(ignorado);
          } else {
            auto sessao = std::make_shared<Sessao>(std::move(socket), *atendente, chave);
            sessoes.push_back(sessao);
            sessao->Le();
          }
          Aceita(aceitador);
        },
        [this, &aceitador](beast::error_code) {
          if (aceitador.Aberto() && !parar) Aceita(aceitador);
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

ServidorHttp::ServidorHttp(std::string chave) : interno_(std::make_unique<Interno>(std::move(chave))) {}

ServidorHttp::~ServidorHttp() = default;

std::string ServidorHttp::Escuta(std::uint16_t porta) {
  Interno& eu = *interno_;
  const std::string falha = "N\u00e3o foi poss\u00edvel escutar em 127.0.0.1:" + std::to_string(porta) + ".";
  if (!eu.winsock.Iniciado()) return falha;
  if (eu.ipv4.Escuta(tcp::endpoint(asio::ip::address_v4::loopback(), porta))) return falha;
  // Windows resolves "localhost" to ::1 first: a client of that name would
  // wait for each refused try there. At the same port when it can be had;
  // else the API goes on with 127.0.0.1 alone.
  eu.ipv6.Escuta(tcp::endpoint(asio::ip::address_v6::loopback(), eu.ipv4.Porta()));
  return {};
}

std::uint16_t ServidorHttp::Porta() const { return interno_->ipv4.Porta(); }

void ServidorHttp::Executa(const Atendente& atendente) {
  Interno& eu = *interno_;
  eu.atendente = &atendente;
  for (Aceitador* aceitador : {&eu.ipv4, &eu.ipv6}) {
    if (aceitador->Aberto()) eu.Aceita(*aceitador);
  }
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
  eu.ipv4.Fecha();
  eu.ipv6.Fecha();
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
