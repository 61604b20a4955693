// The eleven functions of the device library, listed once: the start-up
// check looks each one up by these names, and the virtual terminal numbers
// and names the calls of its trace by their place here.
#pragma once

#include <array>
#include <string_view>

namespace device {

inline constexpr std::string_view kPrefixo = "Lumarq_KOVA_";

// The exported names, in the order LUMQSB32.h declares them. A function's
// number is its place in this list counted from 1.
inline constexpr std::array<std::string_view, 11> kFuncoes = {
    "Lumarq_KOVA_IniciaComunicacao", "Lumarq_KOVA_FechaComunicacao", "Lumarq_KOVA_SelecionaProtocolo",
    "Lumarq_KOVA_LimpaDisplay",      "Lumarq_KOVA_EscreveDisplay",   "Lumarq_KOVA_PosicionaCursor",
    "Lumarq_KOVA_LerBuffer",         "Lumarq_KOVA_EnviaSerial",      "Lumarq_KOVA_VersaoFirmware",
    "Lumarq_KOVA_ComandoGenerico",   "Lumarq_KOVA_LeituraCodigoBarras",
};

// The name of the function numbered `numero`, without the prefix; "?" for a
// number that names none.
constexpr std::string_view NomeCurto(int numero) {
  if (numero < 1 || numero > static_cast<int>(kFuncoes.size())) return "?";
  return kFuncoes[numero - 1].substr(kPrefixo.size());
}

}  // namespace device
