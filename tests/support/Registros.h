// A recording's header and calls made from their fields, for tests of plain
// C++ too.
#pragma once

#include <utility>

#include "Gravacao.h"

namespace teste {

// One call of a recording at `ms` since the load; `texto` for
// EscreveDisplay.
inline kova::formato::Registro Linha(double ms, int funcao, kova::formato::Argumentos argumentos, int resultado,
                                     const char* texto = nullptr) {
  kova::formato::Registro registro;
  registro.milissegundos = ms;
  registro.funcao = funcao;
  registro.argumentos = std::move(argumentos);
  registro.temTexto = texto != nullptr;
  if (texto != nullptr) registro.texto = texto;
  registro.resultado = resultado;
  return registro;
}

// A recording's header as the recorder writes it for a program of the shop.
inline kova::formato::Cabecalho Cabecalho(bool oculta = false) {
  kova::formato::Cabecalho cabecalho;
  cabecalho.versaoGravador = "1.0.0";
  cabecalho.data = "2026-12-16 18:40:00";
  cabecalho.biblioteca = "C:\\Program Files\\Loja\\LUMQSB32.original.dll";
  cabecalho.versaoBiblioteca = "2.10.0.0";
  cabecalho.programa = "Caixa \xC1gil.exe";
  cabecalho.oculta = oculta;
  return cabecalho;
}

}  // namespace teste
