// KovaReproduz's command line: what it is asked to do, and the command line
// of the program it starts. Plain C++ with no Windows calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kova::reproduz {

struct Pedido {
  std::wstring gravacao;                   // the recording; empty when a script runs
  std::optional<std::wstring> roteiro;     // --roteiro: the script the program runs against
  std::optional<std::wstring> velocidade;  // as written after --velocidade; none: as recorded
  std::optional<std::wstring> limite;      // as written after --limite; none: the default
  std::optional<std::wstring> junit;       // --junit: the JUnit XML file the verdict goes to, too
  bool converte = false;                   // --converte <gravação>: the recording as a script, no program run
  std::wstring programa;
  std::vector<std::wstring> argumentos;  // the program's own
};

// KovaReproduz [--velocidade N|imediata] [--limite <segundos>] [--junit
// <arquivo.xml>] <gravação> <programa> [argumentos], or the same with
// --roteiro <roteiro> in place of the recording (and without a speed), or
// KovaReproduz --converte <gravação> alone (its arguments without its own
// name; the options in any order, each once at most); no value when they
// are not that.
std::optional<Pedido> LePedido(const std::vector<std::wstring>& argumentos);

// The program's command line, each argument quoted so that the program's
// C runtime reads it back as it was.
std::wstring LinhaDeComando(const Pedido& pedido);

}  // namespace kova::reproduz
