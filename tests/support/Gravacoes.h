// Recordings in tests: a file of this test process in the temporary folder,
// a file read whole, and the sessions of the programs the tests run.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Gravacao.h"
#include "KovaSim.h"
#include "Registros.h"

namespace teste {

// <temporary folder>\<nome>-<this process's id><extensao>: tests run side by
// side never share one.
inline std::wstring ArquivoTemporario(const std::wstring& nome, const wchar_t* extensao = L".txt") {
  wchar_t pasta[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, pasta);
  return pasta + nome + L"-" + std::to_wstring(GetCurrentProcessId()) + extensao;
}

// The whole of a file, also while another process writes it; empty when it
// cannot be opened.
inline std::string LeArquivo(const std::wstring& caminho) {
  const HANDLE arquivo = CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (arquivo == INVALID_HANDLE_VALUE) return {};
  std::string texto;
  char parte[65536];
  DWORD lidos = 0;
  while (ReadFile(arquivo, parte, sizeof parte, &lidos, nullptr) && lidos > 0) texto.append(parte, lidos);
  CloseHandle(arquivo);
  return texto;
}

// The console example's session: the key "1" and ENTER, then the code "7"
// from the reader, a few tens of milliseconds apart; its greeting given.
inline std::vector<kova::formato::Registro> SessaoDoExemplo(const char* saudacao) {
  return {
      Linha(1, KovaSim_IniciaComunicacao, {}, 1),      Linha(2, KovaSim_SelecionaProtocolo, {0}, 1),
      Linha(3, KovaSim_LimpaDisplay, {0}, 1),          Linha(4, KovaSim_EscreveDisplay, {0}, 1, saudacao),
      Linha(5, KovaSim_PosicionaCursor, {0, 2, 0}, 1), Linha(25, KovaSim_LerBuffer, {0}, '1'),
      Linha(26, KovaSim_EscreveDisplay, {0}, 1, "1"),  Linha(46, KovaSim_LerBuffer, {0}, '\r'),
      Linha(47, KovaSim_LeituraCodigoBarras, {0}, 1),  Linha(67, KovaSim_LerBuffer, {0}, 2),
      Linha(68, KovaSim_LerBuffer, {0}, '7'),          Linha(69, KovaSim_LerBuffer, {0}, 3),
      Linha(70, KovaSim_FechaComunicacao, {}, 1),
  };
}

// The session of a program that loads the library for each session
// (PorSessao.exe): twice a greeting and a key; `segunda`, the second
// session's greeting.
inline std::vector<kova::formato::Registro> SessoesPorSessao(const char* segunda) {
  return {
      Linha(1, KovaSim_IniciaComunicacao, {}, 1),   Linha(2, KovaSim_EscreveDisplay, {0}, 1, "Sessao 1"),
      Linha(60, KovaSim_LerBuffer, {0}, '1'),       Linha(61, KovaSim_FechaComunicacao, {}, 1),
      Linha(100, KovaSim_IniciaComunicacao, {}, 1), Linha(101, KovaSim_EscreveDisplay, {0}, 1, segunda),
      Linha(160, KovaSim_LerBuffer, {0}, '2'),      Linha(161, KovaSim_FechaComunicacao, {}, 1),
  };
}

// The same as the text of a recording.
inline std::string TextoDaSessaoDoExemplo(const char* saudacao) {
  std::string texto = kova::formato::LinhaDoCabecalho({}) + "\r\n";
  for (const kova::formato::Registro& registro : SessaoDoExemplo(saudacao))
    texto += kova::formato::LinhaDoRegistro(registro) + "\r\n";
  return texto;
}

}  // namespace teste
