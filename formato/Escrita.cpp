// Writing a recording: the header's line and the calls' lines.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "Gravacao.h"
#include "Texto.h"

namespace kova::formato {
namespace {

// Milliseconds with one decimal, whatever the C library's locale says, and
// every digit of them, so that any time, however long, reads back
// (Leitura.cpp): the tenths rounded half away from zero; from 10^17 ms on,
// where every double is a whole number, the number as it is.
void AcrescentaMilissegundos(double milissegundos, std::string& texto) {
  if (!(milissegundos > 0)) milissegundos = 0;
  milissegundos = std::min(milissegundos, std::numeric_limits<double>::max());
  char digitos[400];  // the largest double has 309 digits
  if (milissegundos >= 1e17) {
    texto.append(digitos, std::to_chars(std::begin(digitos), std::end(digitos), milissegundos,
                                        std::chars_format::fixed, 1).ptr);
    return;
  }
  const auto decimos = static_cast<unsigned long long>(std::llround(milissegundos * 10));
  texto.append(digitos, std::to_chars(std::begin(digitos), std::end(digitos), decimos / 10).ptr);
  texto += '.';
  texto += static_cast<char>('0' + decimos % 10);
}

template <typename T>
void AcrescentaNumero(T valor, std::string& texto) {
  char digitos[24];
  texto.append(digitos, std::to_chars(std::begin(digitos), std::end(digitos), valor).ptr);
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
  std::string linha;
  AcrescentaLinha(registro, linha);
  return linha;
}

void AcrescentaLinha(const Registro& registro, std::string& texto) {
  AcrescentaMilissegundos(registro.milissegundos, texto);
  texto += '\t';
  AcrescentaNumero(registro.thread, texto);
  texto += '\t';
  texto += device::NomeCurto(registro.funcao);
  texto += '\t';
  AcrescentaArgumentos(registro, ByteEscapado, texto);
  texto += '\t';
  AcrescentaResultado(registro, texto);
  if (registro.repeticoes > 1) {
    texto += '\t';
    AcrescentaNumero(registro.repeticoes, texto);
    texto += '\t';
    AcrescentaMilissegundos(registro.duracao, texto);
  }
}

void AcrescentaLinhas(std::span<const Registro> registros, std::string& texto) {
  for (const Registro& registro : registros) {
    AcrescentaLinha(registro, texto);
    texto += "\r\n";
  }
}

}  // namespace kova::formato
