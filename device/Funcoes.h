// The eleven functions of the device library, as device/LUMQSB32.funcoes lists
// them: the start-up check looks each one up by name, the virtual terminal
// numbers and names the calls of its trace by their place, the recording
// format counts their integer arguments.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace device {

inline constexpr std::string_view kPrefixo = "Lumarq_KOVA_";

// A function of the library: its exported name and how many of its
// arguments are integers (EscreveDisplay's text not counted).
struct FuncaoDaBiblioteca {
  std::string_view nome;
  std::size_t argumentosInteiros;
};

// In the list's order: a function's number is its place there counted from
// 1. The build writes the rows from the list (cmake/Exportacoes.cmake).
inline constexpr std::array kFuncoes = {
#include "FuncoesDaLista.inc"
};

// The name of the function numbered `numero`, without the prefix; "?" for a
// number that names none.
constexpr std::string_view NomeCurto(int numero) {
  if (numero < 1 || numero > static_cast<int>(kFuncoes.size())) return "?";
  return kFuncoes[numero - 1].nome.substr(kPrefixo.size());
}

}  // namespace device
