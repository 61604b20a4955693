// The eleven functions of the device library, as the recorder exports them:
// each hands the call to the real library and records it. The definition
// file the build writes from device/LUMQSB32.funcoes decides the export names.
#include <windows.h>

#include <initializer_list>
#include <string_view>
#include <utility>

#include "Gravador.h"
#include "LUMQSB32.h"

namespace {

namespace formato = kova::formato;
namespace gravador = kova::gravador;

// Calls the real library's function numbered kFuncao, of the type of our
// own `exportada`, with `argumentos`, and records it: its integer arguments
// `inteiros` and, for the display, its text. No C++ exception reaches the
// program: a failure before the call gives 0, one while recording leaves the
// call unrecorded.
template <int kFuncao, typename F, typename... A>
int Encaminha(F /*exportada*/, std::initializer_list<int> inteiros, const char* texto, A... argumentos) noexcept {
  int resultado = 0;
  double milissegundos = 0;
  try {
    milissegundos = gravador::Agora();
    const auto real = reinterpret_cast<F>(reinterpret_cast<void*>(gravador::FuncaoReal(kFuncao)));
    if (real == nullptr) return 0;
    resultado = real(argumentos...);
  } catch (...) {
    return 0;
  }
  try {
    formato::Registro registro;
    registro.milissegundos = milissegundos;
    registro.thread = GetCurrentThreadId();
    registro.funcao = kFuncao;
    registro.argumentos = inteiros;
    if constexpr (kFuncao == formato::kEscreveDisplay) {
      registro.temTexto = true;
      if (texto != nullptr)
        registro.texto = texto;
      else
        registro.textoNulo = true;
    }
    registro.resultado = resultado;
    gravador::Grava(std::move(registro));
  } catch (...) {
  }
  return resultado;
}

constexpr int Numero(std::string_view nome) { return formato::NumeroDaFuncao(nome); }

}  // namespace

extern "C" {

int LUMQSB32_API Lumarq_KOVA_IniciaComunicacao() {
  return Encaminha<Numero("IniciaComunicacao")>(Lumarq_KOVA_IniciaComunicacao, {}, nullptr);
}
int LUMQSB32_API Lumarq_KOVA_FechaComunicacao() {
  return Encaminha<Numero("FechaComunicacao")>(Lumarq_KOVA_FechaComunicacao, {}, nullptr);
}
int LUMQSB32_API Lumarq_KOVA_SelecionaProtocolo(int protocolo) {
  return Encaminha<Numero("SelecionaProtocolo")>(Lumarq_KOVA_SelecionaProtocolo, {protocolo}, nullptr, protocolo);
}
int LUMQSB32_API Lumarq_KOVA_LimpaDisplay(int terminal) {
  return Encaminha<Numero("LimpaDisplay")>(Lumarq_KOVA_LimpaDisplay, {terminal}, nullptr, terminal);
}
int LUMQSB32_API Lumarq_KOVA_EscreveDisplay(int terminal, const char* texto) {
  return Encaminha<Numero("EscreveDisplay")>(Lumarq_KOVA_EscreveDisplay, {terminal}, texto, terminal, texto);
}
int LUMQSB32_API Lumarq_KOVA_PosicionaCursor(int terminal, int linha, int coluna) {
  return Encaminha<Numero("PosicionaCursor")>(Lumarq_KOVA_PosicionaCursor, {terminal, linha, coluna}, nullptr, terminal,
                                              linha, coluna);
}
int LUMQSB32_API Lumarq_KOVA_LerBuffer(int terminal) {
  return Encaminha<Numero("LerBuffer")>(Lumarq_KOVA_LerBuffer, {terminal}, nullptr, terminal);
}
int LUMQSB32_API Lumarq_KOVA_EnviaSerial(int terminal, unsigned char dado, char porta) {
  return Encaminha<Numero("EnviaSerial")>(Lumarq_KOVA_EnviaSerial, {terminal, dado, static_cast<unsigned char>(porta)},
                                          nullptr, terminal, dado, porta);
}
int LUMQSB32_API Lumarq_KOVA_VersaoFirmware(int terminal) {
  return Encaminha<Numero("VersaoFirmware")>(Lumarq_KOVA_VersaoFirmware, {terminal}, nullptr, terminal);
}
int LUMQSB32_API Lumarq_KOVA_ComandoGenerico(int terminal, int comando) {
  return Encaminha<Numero("ComandoGenerico")>(Lumarq_KOVA_ComandoGenerico, {terminal, comando}, nullptr, terminal, comando);
}
int LUMQSB32_API Lumarq_KOVA_LeituraCodigoBarras(int terminal) {
  return Encaminha<Numero("LeituraCodigoBarras")>(Lumarq_KOVA_LeituraCodigoBarras, {terminal}, nullptr, terminal);
}

}  // extern "C"
