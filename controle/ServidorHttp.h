// A small HTTP/1.1 server on the loopback address (127.0.0.1 only), for the
// control API: it reads each request within the limits below, hands it to
// the atendente and writes the answer. The atendente's JSON and status are
// sent as they are; requests over the limits get their error here
// (413 for a body too big, 431 for headers too big, 400 for what is not
// HTTP), with the same JSON form ({"erro": "..."}).
//
// Everything runs on the one thread that calls Executa, until Para: reading,
// the atendente, writing. The server never starts a thread of its own, nor
// does the HTTP library (no timer of its own: idle connections are closed
// by Executa's own loop), so a library being unloaded can stop it and wait
// for that thread alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Pedido.h"

namespace kova::controle {

class ServidorHttp {
 public:
  static constexpr std::size_t kLimiteCorpo = 8u << 20;        // 8 MiB
  static constexpr std::size_t kLimiteCabecalhos = 16u << 10;  // 16 KiB
  static constexpr int kConexoesSimultaneas = 64;              // one more is closed at once
  static constexpr int kSegundosOcioso = 10;                   // a connection silent that long is closed

  using Atendente = std::function<Resposta(const Pedido&)>;

  ServidorHttp();
  ~ServidorHttp();
  ServidorHttp(const ServidorHttp&) = delete;
  ServidorHttp& operator=(const ServidorHttp&) = delete;

  // Listens on 127.0.0.1 at `porta` (0: a free port the system picks); an
  // empty text, or why it cannot (in Portuguese).
  std::string Escuta(std::uint16_t porta);
  // The port it listens on; 0 before Escuta succeeded.
  std::uint16_t Porta() const;

  // Serves until Para is called (from any thread); then closes every
  // connection and returns.
  void Executa(const Atendente& atendente);
  void Para();

 private:
  struct Interno;
  std::unique_ptr<Interno> interno_;
};

}  // namespace kova::controle
