// The eleven functions of the device library, listed once: the start-up
// check looks each one up by these names, the virtual terminal numbers and
// names the calls of its trace by their place here, and the build writes
// every definition file of our LUMQSB32.DLLs from this table
// (cmake/Exportacoes.cmake reads it as text: keep one function a line, in
// the form `Funcao{"name", bytes},`).
#pragma once

#include <array>
#include <string_view>

namespace device {

inline constexpr std::string_view kPrefixo = "Lumarq_KOVA_";

// A function of the library: its exported name and the bytes its arguments
// take on the 32-bit stack, which its __stdcall name carries there
// (`Lumarq_KOVA_LerBuffer@4`). A wrong size fails the 32-bit link of the
// virtual terminal and the recorder.
struct Funcao {
  std::string_view nome;
  int bytesDosArgumentos;
};

// In the order LUMQSB32.h declares them. A function's number is its place in
// this list counted from 1.
inline constexpr std::array kFuncoes = {
    Funcao{"Lumarq_KOVA_IniciaComunicacao", 0},
    Funcao{"Lumarq_KOVA_FechaComunicacao", 0},
    Funcao{"Lumarq_KOVA_SelecionaProtocolo", 4},
    Funcao{"Lumarq_KOVA_LimpaDisplay", 4},
    Funcao{"Lumarq_KOVA_EscreveDisplay", 8},
    Funcao{"Lumarq_KOVA_PosicionaCursor", 12},
    Funcao{"Lumarq_KOVA_LerBuffer", 4},
    Funcao{"Lumarq_KOVA_EnviaSerial", 12},
    Funcao{"Lumarq_KOVA_VersaoFirmware", 4},
    Funcao{"Lumarq_KOVA_ComandoGenerico", 8},
    Funcao{"Lumarq_KOVA_LeituraCodigoBarras", 4},
};

// The name of the function numbered `numero`, without the prefix; "?" for a
// number that names none.
constexpr std::string_view NomeCurto(int numero) {
  if (numero < 1 || numero > static_cast<int>(kFuncoes.size())) return "?";
  return kFuncoes[numero - 1].nome.substr(kPrefixo.size());
}

}  // namespace device
