// KovaReproduz's command line: what it is asked to do, and the command line
// of the program it starts. Plain C++ with no Windows calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kova::reproduz {

struct Pedido {
  std::wstring gravacao;
  std::optional<std::wstring> velocidade;  // as written after --velocidade; none: as recorded
  std::optional<std::wstring> limite;      // as written after --limite; none: the default
  std::wstring programa;
  std::vector<std::wstring> argumentos;  // the program's own
};

// KovaReproduz [--velocidade N|imediata] [--limite <segundos>] <gravação>
// <programa> [argumentos] (its arguments without its own name; the options
// in either order, each once at most); no value when they are not that.
std::optional<Pedido> LePedido(const std::vector<std::wstring>& argumentos);

// The program's command line, each argument quoted so that the program's
// C runtime reads it back as it was.
std::wstring LinhaDeComando(const Pedido& pedido);

}  // namespace kova::reproduz
