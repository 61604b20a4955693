// How bytes and recorded calls read in the panel and in a saved trace.
#include "FormatoPainel.h"

#include <array>
#include <cstdio>

#include "Funcoes.h"
#include "Protocolo.h"
#include "Texto.h"

namespace kova {
namespace {

// After a display text the trace keeps cut, its whole length.
std::string Corte(const Chamada& chamada) {
  if (chamada.tamanhoTexto <= static_cast<int>(chamada.texto.size())) return "";
  return "... (" + std::to_string(chamada.tamanhoTexto) + " bytes)";
}

}  // namespace

formato::Registro RegistroDaChamada(const Chamada& chamada) {
  formato::Registro registro;
  registro.milissegundos = chamada.milissegundos;
  registro.funcao = chamada.funcao;
  registro.argumentos.assign(chamada.argumentos.begin(), chamada.argumentos.begin() + chamada.numeroArgumentos);
  registro.temTexto = chamada.temTexto;
  registro.texto = chamada.texto;
  registro.resultado = chamada.resultado;
  return registro;
}

std::string TextoDaPorta(std::span<const unsigned char> bytes) {
  std::string texto;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == device::kLf && i + 1 < bytes.size() && bytes[i + 1] == device::kCr) {
      texto += "\r\n";
      ++i;
    } else {
      texto += TextoDoByte(bytes[i]);
    }
  }
  return texto;
}

// The trace numbers the functions as the device's list does.
static_assert(device::kFuncoes.size() == KovaSim_LeituraCodigoBarras);
static_assert(device::NomeCurto(KovaSim_IniciaComunicacao) == "IniciaComunicacao");
static_assert(device::NomeCurto(KovaSim_LerBuffer) == "LerBuffer");

std::string_view NomeDaFuncao(KovaSimFuncao funcao) { return device::NomeCurto(funcao); }

std::string TextoDaChamada(const Chamada& chamada) {
  const formato::Registro registro = RegistroDaChamada(chamada);
  return std::string(NomeDaFuncao(chamada.funcao)) + "(" + formato::TextoDosArgumentos(registro, TextoDoByte) +
         Corte(chamada) + ") = " + formato::TextoDoResultado(registro);
}

std::string LinhaDaChamada(const Chamada& chamada) {
  std::array<char, 16> tempo{};
  std::snprintf(tempo.data(), tempo.size(), "%8u ms  ", static_cast<unsigned>(chamada.milissegundos));
  return std::string(tempo.data()) + TextoDaChamada(chamada);
}

std::string LinhaDoArquivo(const Chamada& chamada) {
  const formato::Registro registro = RegistroDaChamada(chamada);
  return std::to_string(chamada.milissegundos) + '\t' + std::string(NomeDaFuncao(chamada.funcao)) + '\t' +
         formato::TextoDosArgumentos(registro, formato::ByteEscapado) + Corte(chamada) + '\t' +
         formato::TextoDoResultado(registro);
}

std::string TextoDoArquivo(const std::deque<Chamada>& chamadas) {
  std::string texto;
  for (const Chamada& chamada : chamadas) {
    texto += LinhaDoArquivo(chamada);
    texto += "\r\n";
  }
  return texto;
}

std::string TextoDoProtocolo(int protocolo) {
  if (protocolo == device::kProtocoloStxEtx) return "VT-100 (STX/ETX)";
  if (protocolo == device::kProtocoloEsc) return "VT-100 (ESC)";
  return std::to_string(protocolo) + " (desconhecido)";
}

}  // namespace kova
