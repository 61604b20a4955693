// A small HTTP/1.1 server on the loopback address (127.0.0.1, and [::1] at
// the same port where it can be had: Windows tries ::1 first for
// "localhost"), for the control API: it reads each request within the
// limits below, refuses with 401 one without the API's secret
// (Authorization: Bearer <chave>; kCaminhosPublicos alone go without),
// hands the others to the atendente and writes the answer, at once or when
// the atendente gives it later (a wait of the API). The atendente's JSON
// and status are sent as they are; requests over the limits get their error here
// (413 for a body too big, 431 for headers too big, 400 for what is not
// HTTP), with the same JSON form ({"erro": "..."}).
//
// Everything runs on the one thread that calls Executa, until Para: reading,
// the atendente, writing. The server never starts a thread of its own, nor
// does the HTTP library (no timer of its own: idle connections are closed
// by Executa's own loop), so a library being unloaded can stop it and wait
// for that thread alone. Winsock, too, starts on that thread (when the
// server is made) and stops when it goes: never at the library's loading.
// No socket of the server is inheritable: a child the host program starts
// with inherited handles holds none of them.
#pragma once

#include <array>
#include <cstddef>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "Caminhos.h"
#include "Pedido.h"

namespace kova::controle {

class ServidorHttp {
 public:
  static constexpr std::size_t kLimiteCorpo = 8u << 20;        // 8 MiB
  static constexpr std::size_t kLimiteCabecalhos = 16u << 10;  // 16 KiB
  static constexpr int kConexoesSimultaneas = 64;              // one more is closed at once
  static constexpr int kSegundosOcioso = 10;                   // a connection silent that long is closed

  // The paths a GET reaches without the secret: the API's own description.
  static constexpr std::array<std::string_view, 1> kCaminhosPublicos = {caminho::kOpenApi};

  // The answer now; or none, and the atendente gives it later through
  // `conclui` (once, on the server's thread).
  using Atendente = std::function<std::optional<Resposta>(const Pedido&, const Conclusao& conclui)>;

  // `chave`: the secret every request but a public one must carry. Starts
  // Winsock on the calling thread.
  explicit ServidorHttp(std::string chave);
  ~ServidorHttp();
  ServidorHttp(const ServidorHttp&) = delete;
  ServidorHttp& operator=(const ServidorHttp&) = delete;

  // Listens on 127.0.0.1 at `porta` (0: a free port the system picks), and
  // on [::1] at the same port when it can; an empty text, or why it cannot
  // listen on 127.0.0.1 (in Portuguese).
  std::string Escuta(std::uint16_t porta);
  // The port it listens on; 0 before Escuta succeeded.
  std::uint16_t Porta() const;

  // Serves until Para is called (from any thread); then closes every
  // connection and returns.
  void Executa(const Atendente& atendente);
  void Para();

  // From any thread: the task runs on the server's thread.
  void Posta(std::function<void()> tarefa);
  // On the server's thread: the task runs there at `quando`, in place of
  // the one set before (one alarm).
  void Desperta(std::chrono::steady_clock::time_point quando, std::function<void()> tarefa);

 private:
  struct Interno;
  std::unique_ptr<Interno> interno_;
};

}  // namespace kova::controle
