// Writing a recording: the header's line and the calls' lines.
#include <algorithm>
#include <cmath>

#include "Gravacao.h"
#include "Texto.h"

namespace kova::formato {
namespace {

// Milliseconds with one decimal, whatever the C library's locale says.
std::string Milissegundos(double milissegundos) {
  const auto decimos = static_cast<unsigned long long>(std::llround(std::max(milissegundos, 0.0) * 10));
  return std::to_string(decimos / 10) + '.' + static_cast<char>('0' + decimos % 10);
}

// A header field on the header's one line: no byte of it can end the field.
std::string Campo(std::string_view texto) {
  std::string campo(texto);
  for (char& caractere : campo)
    if (static_cast<unsigned char>(caractere) < 32) caractere = ' ';
  return campo;
}

}  // namespace

std::string LinhaDoCabecalho(const Cabecalho& cabecalho) {
  std::string linha(kNome);
  linha += '\t' + std::to_string(kVersao);
  for (const std::string* campo : {&cabecalho.versaoGravador, &cabecalho.data, &cabecalho.biblioteca,
                                   &cabecalho.versaoBiblioteca, &cabecalho.programa})
    linha += '\t' + Campo(*campo);
  linha += cabecalho.oculta ? "\toculta" : "\tclara";
  return linha;
}

std::string LinhaDoRegistro(const Registro& registro) {
  std::string linha = Milissegundos(registro.milissegundos);
  linha += '\t' + std::to_string(registro.thread);
  linha += '\t';
  linha += device::NomeCurto(registro.funcao);
  linha += '\t' + TextoDosArgumentos(registro, ByteEscapado);
  linha += '\t' + TextoDoResultado(registro);
  if (registro.repeticoes > 1)
    linha += '\t' + std::to_string(registro.repeticoes) + '\t' + Milissegundos(registro.duracao);
  return linha;
}

void AcrescentaLinhas(std::span<const Registro> registros, std::string& texto) {
  for (const Registro& registro : registros) {
    texto += LinhaDoRegistro(registro);
    texto += "\r\n";
  }
}

}  // namespace kova::formato
