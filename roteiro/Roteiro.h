// A scripted terminal: rules that answer the program's library calls and
// expectations checked when the script ends, as read from a script file
// (JSON, README.md holds its schema).
//
// Plain C++ with no Windows calls. Texts here are Windows-1252 bytes, as
// the terminals' (the file is UTF-8 and is converted when read); times are
// milliseconds of the model's clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Padrao.h"

namespace kova::roteiro {

// The version written in "versao"; a file of another version is refused.
inline constexpr int kVersao = 1;
// The state a script starts in.
inline constexpr std::string_view kEstadoInicial = "inicio";
// The longest delay of an action and time of a timed rule: a day, in
// milliseconds.
inline constexpr std::int64_t kMaiorAtraso = 86'400'000;

// When a rule fires: a call that matches each condition given, or (apos) a
// time after the script started, or after it entered `estado`.
struct Condicao {
  int funcao = 0;                               // KovaSimFuncao; 0 for a timed rule
  std::optional<int> terminal;                  // none: any
  std::optional<std::vector<int>> argumentos;   // the integer arguments after the terminal, exactly
  std::optional<std::string> texto;             // the display text, exactly
  std::optional<std::string> prefixo;           // ... beginning with this
  std::optional<Padrao> padrao;                 // ... matching this pattern, whole (Padrao.h)
  std::optional<std::string> estado;            // the script's current state; none: any
  std::optional<std::uint32_t> apos;            // a timed rule: milliseconds
};

enum class TipoDeAcao {
  kBytes,          // bytes queued for the terminal (keys, a frame)
  kLeitura,        // a scan of the armed reader: `bytes` is the code
  kEsc,            // ESC on the armed reader
  kTimeoutLeitor,  // the armed reader's own time-out
  kPausa,          // `valor` reads that find nothing
  kRuido,          // noise `valor` on the line (0 ends it)
  kRecusaSerial,   // the next EnviaSerial is refused
  kPresenca,       // the terminal present (`valor` 1) or gone (0)
  kCusto,          // every library call costs `valor` microseconds
  kResultado,      // the matching call returns `valor`
};

struct Acao {
  TipoDeAcao tipo = TipoDeAcao::kBytes;
  std::uint32_t atraso = 0;     // milliseconds after the rule fired
  std::optional<int> terminal;  // none: the call's terminal, or 0
  std::string bytes;
  int valor = 0;
};

struct Regra {
  std::string nome;
  Condicao quando;
  std::vector<Acao> faz;
  std::optional<std::string> vaiPara;  // the state entered once it fired
  std::optional<int> vezes;            // how often it fires; none: always
};

enum class TipoDeExpectativa {
  kDisplay,     // a display line reads `texto` (trailing blanks aside) or matches `padrao`
  kSerial,      // a serial port received exactly `bytes`
  kChamadas,    // `funcao` (on `terminal`, when given) was called `vezes` times
  kSemDesvios,  // every call was one a rule or an expectation names, or one of `permitidas`
};

struct Expectativa {
  TipoDeExpectativa tipo = TipoDeExpectativa::kDisplay;
  std::string nome;  // as the report and the JUnit file name it
  std::optional<int> terminal;
  int linha = 1;
  std::optional<std::string> texto;
  std::optional<Padrao> padrao;
  char porta = 'S';
  std::string bytes;
  int funcao = 0;
  int vezes = 0;
  std::vector<int> permitidas;  // functions
};

struct Roteiro {
  std::string nome;
  std::vector<Regra> regras;
  std::vector<Expectativa> expectativas;
};

// Why a script file was refused: the line and column (from 1; 0 when the
// fault is not at one place of the text, then `onde` names the field) and
// the reason, in Portuguese (UTF-8).
struct ErroDoRoteiro {
  std::size_t linha = 0;
  std::size_t coluna = 0;
  std::string onde;
  std::string mensagem;
};

// The message as an operator reads it: "linha 3, coluna 7: ..." or
// "regras[1].faz[0]: ...".
std::string TextoDoErro(const ErroDoRoteiro& erro);

std::variant<Roteiro, ErroDoRoteiro> LeRoteiro(std::string_view texto);

}  // namespace kova::roteiro
