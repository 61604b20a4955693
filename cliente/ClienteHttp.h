// A plain HTTP/1.1 client of the control API on the loopback address: one
// request a connection, its whole answer read. The only file of KovaSim.exe
// (and of the tests that use it) with Beast in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kova::cliente {

using Cabecalhos = std::vector<std::pair<std::string, std::string>>;

struct RespostaHttp {
  int status = 0;     // 0: no answer (erro says why)
  std::string corpo;  // as it came
  std::string erro;   // Portuguese, UTF-8; empty when an answer came
  Cabecalhos cabecalhos;  // the answer's, as they came
};

// The header that carries the API's secret.
std::pair<std::string, std::string> Autorizacao(const std::string& chave);

// A request with Host 127.0.0.1:<porta> (unless `cabecalhos` names another),
// a JSON body when `corpo` is not empty, and the other headers given.
// Waits at most `segundos` for the answer.
RespostaHttp Envia(std::uint16_t porta, std::string_view metodo, std::string_view alvo, std::string_view corpo = {},
                   const Cabecalhos& cabecalhos = {}, int segundos = 30);

// The same to `servidor` ("127.0.0.1", "::1", "localhost": each address the
// name resolves to tried in turn, as a client of that name does), with
// Host <servidor>:<porta> ([::1]:<porta> for ::1).
RespostaHttp EnviaPara(std::string_view servidor, std::uint16_t porta, std::string_view metodo, std::string_view alvo,
                       std::string_view corpo = {}, const Cabecalhos& cabecalhos = {}, int segundos = 30);

// The bytes sent as they are (a request any way malformed), and the answer.
RespostaHttp EnviaBruto(std::uint16_t porta, std::string_view bytes, int segundos = 30);

// Whether something accepts a connection at 127.0.0.1:<porta> now.
bool Aceita(std::uint16_t porta);

}  // namespace kova::cliente
