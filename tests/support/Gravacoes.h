// Recordings in tests: a file of this test process in the temporary folder,
// and one recorded call made from its fields.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Gravacao.h"

namespace teste {

// <temporary folder>\<nome>-<this process's id><extensao>: tests run side by
// side never share one.
inline std::wstring ArquivoTemporario(const std::wstring& nome, const wchar_t* extensao = L".txt") {
  wchar_t pasta[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, pasta);
  return pasta + nome + L"-" + std::to_wstring(GetCurrentProcessId()) + extensao;
}

// One call of a recording; `texto` for EscreveDisplay.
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

}  // namespace teste
