// KovaSim.exe's command line read into what to ask the control API: plain
// C++, no network, so that every command's request can be checked alone.
//
//   KovaSim [--porta N | --processo PID] <comando> <argumentos> [opções]
//
// Texts on the command line take a recording's escapes (formato/Texto.h)
// but \": \r, \n, \t, \\ and \xHH (a Windows-1252 byte), so that "1234\r"
// is the keys 1 2 3 4 and ENTER.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kova::cliente {

// One request to the API.
struct Requisicao {
  std::string metodo;
  std::string alvo;
  std::string corpo;  // JSON; empty for none
};

// How the answer is shown on the standard output.
// kVeredito: a script's report, the exit code 1 when it is not met.
enum class Saida { kNada, kDisplay, kSerial, kChamadas, kContagem, kRelatorio, kVeredito, kJson };

// A file whose text the request carries, read by the client (the API reads
// no file): a recording (Windows-1252) or a script (UTF-8 JSON).
enum class Anexo { kNenhum, kGravacao, kRoteiro };

struct Comando {
  std::optional<std::uint16_t> porta;
  std::optional<unsigned long> processo;
  Requisicao requisicao;
  Saida saida = Saida::kNada;
  std::string condicao;     // espera: the condition's JSON (POST /v1/espera), sent anew for the time left
  double limite = 10;       // seconds, for espera
  Anexo anexo = Anexo::kNenhum;
  std::string arquivo;      // reproduz, roteiro: the file to send, as the user named it
  std::string velocidade;   // reproduz
};

// The command, or the message (Portuguese, UTF-8) that says what is wrong
// with the line; the arguments are UTF-8.
std::variant<Comando, std::string> LeComando(const std::vector<std::string>& argumentos);

// The command line's escapes undone, as UTF-8 of Windows-1252 bytes; no
// value for a bad escape.
std::optional<std::string> SemEscapes(const std::string& texto);
// Control bytes shown with those escapes again, for the output.
std::string ComEscapes(const std::string& texto);

// The body of POST /v1/espera for the condition and the seconds left
// (the API's longest limit at most, and 0 for none left).
std::string CorpoDaEspera(const std::string& condicao, double segundos);
// The longest limit the API takes in one wait, in seconds.
inline constexpr double kLimiteDeUmaEspera = 600;

// The request's body with the text of the command's file, named for the
// file; no value when a script's text is not UTF-8.
std::optional<std::string> CorpoComOArquivo(const Comando& comando, const std::string& texto);

// Whether the answer shown is a script's report that is not met.
bool NaoCumprido(const Comando& comando, const std::string& resposta);

// The usage text.
extern const char* const kUso;

}  // namespace kova::cliente
