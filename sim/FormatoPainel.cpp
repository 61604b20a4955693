// How bytes and recorded calls read in the panel and in a saved trace.
#include "FormatoPainel.h"

#include <array>
#include <cstdio>
#include <vector>

#include "Funcoes.h"
#include "Protocolo.h"
#include "Series.h"
#include "Texto.h"

namespace kova {
namespace {

// The time at the head of a line of the list: whole milliseconds.
std::string Tempo(double milissegundos) {
  std::array<char, 16> tempo{};
  // The cast drops the fraction: 1234.9 reads as 1234, padded to eight columns. Ten digits, the
  // most a 32-bit value has, plus five characters and the terminator fill the 16 bytes exactly.
  std::snprintf(tempo.data(), tempo.size(), "%8u ms  ", static_cast<unsigned>(milissegundos));
  return tempo.data();
}

// After a display text the trace keeps cut, its whole length.
std::string Corte(const Chamada& chamada) {
  // The recorded length is compared with what was kept: 300 against 256 stored bytes gives "...
  // (300 bytes)", while equal lengths add nothing.
  if (chamada.tamanhoTexto <= static_cast<int>(chamada.texto.size())) return "";
  return "... (" + std::to_string(chamada.tamanhoTexto) + " bytes)";
}

}  // namespace

formato::Registro RegistroDaChamada(const Chamada& chamada) {
  formato::Registro registro;
  registro.milissegundos = chamada.milissegundos;
  registro.funcao = chamada.funcao;
  // Only the first numeroArgumentos entries belong to the call; the rest of the storage is left
  // out.
  registro.argumentos.assign(chamada.argumentos.begin(), chamada.argumentos.begin() + chamada.numeroArgumentos);
  registro.temTexto = chamada.temTexto;
  registro.texto = chamada.texto;
  registro.resultado = chamada.resultado;
  registro.thread = chamada.thread;
  return registro;
}

std::string TextoDaPorta(std::span<const unsigned char> bytes) {
  std::string texto;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // LF followed by CR becomes one Windows line break and both bytes are consumed. A lone LF, a
    // lone CR or a pair in the other order goes byte by byte through TextoDoByte. The bound check
    // keeps a final LF from reading past the span.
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
// Equal sizes would not reveal two swapped functions, so these names pin two positions as well.
static_assert(device::NomeCurto(KovaSim_IniciaComunicacao) == "IniciaComunicacao");
static_assert(device::NomeCurto(KovaSim_LerBuffer) == "LerBuffer");

std::string_view NomeDaFuncao(KovaSimFuncao funcao) { return device::NomeCurto(funcao); }

std::string TextoDaChamada(const Chamada& chamada) {
  const formato::Registro registro = RegistroDaChamada(chamada);
  // The cut mark goes inside the parentheses, right after the arguments.
  return std::string(NomeDaFuncao(chamada.funcao)) + "(" + formato::TextoDosArgumentos(registro, TextoDoByte) +
         Corte(chamada) + ") = " + formato::TextoDoResultado(registro);
}

std::string LinhaDaChamada(const Chamada& chamada) {
  return Tempo(chamada.milissegundos) + TextoDaChamada(chamada);
}

std::string LinhaDaLista(const formato::Registro& registro) {
  std::string linha = Tempo(registro.milissegundos) + std::string(NomeDaFuncao(static_cast<KovaSimFuncao>(registro.funcao))) +
                      "(" + formato::TextoDosArgumentos(registro, TextoDoByte) + ") = " + formato::TextoDoResultado(registro);
  // Byte D7 is the multiplication sign in Windows-1252. Three repetitions end the line with that
  // sign and 3; a single call gets no suffix.
  if (registro.repeticoes > 1) linha += "  \xD7" + std::to_string(registro.repeticoes);
  return linha;
}

std::string TextoDaGravacao(const formato::Cabecalho& cabecalho, const std::deque<Chamada>& chamadas) {
  std::string texto = formato::LinhaDoCabecalho(cabecalho) + "\r\n";
  formato::Series series;
  std::vector<formato::Registro> prontos;
  for (const Chamada& chamada : chamadas) {
    series.Recebe(RegistroDaChamada(chamada), prontos);
    formato::AcrescentaLinhas(prontos, texto);
    // Emptied after each append, so that lines already in the text are not written again.
    prontos.clear();
  }
  // Records still held by the series come out here; without this the end of the trace could be
  // missing.
  series.Encerra(prontos);
  formato::AcrescentaLinhas(prontos, texto);
  return texto;
}

std::string TextoDoProtocolo(int protocolo) {
  if (protocolo == device::kProtocoloStxEtx) return "VT-100 (STX/ETX)";
  if (protocolo == device::kProtocoloEsc) return "VT-100 (ESC)";
  return std::to_string(protocolo) + " (desconhecido)";
}

}  // namespace kova
