// Reading a recording's file piece by piece into a LeitorDeGravacao's
// destination, so that the file's text is never whole in memory: the
// virtual terminal's replay and KovaReproduz's check before it starts the
// program read it so.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <variant>

#include "Gravacao.h"

namespace kova {

// The system's error opening the file (abrindo) or reading it;
// ERROR_FILE_TOO_LARGE past the size asked for.
struct ErroDoArquivo {
  bool abrindo = false;
  DWORD codigo = 0;
};
using LeituraDoArquivo = std::variant<std::monostate, ErroDoArquivo, formato::ErroDeLeitura>;

// Reads the recording at `caminho` into `destino`; std::monostate when it
// was read whole. `maximo`: the largest file taken, in bytes (0: any).
// `marca`, when given: a 64-bit FNV-1a hash of the text read, which tells
// whether the file is the same another time.
LeituraDoArquivo LeArquivoDaGravacao(const std::wstring& caminho, formato::LeitorDeGravacao::Destino& destino,
                                     std::uint64_t maximo = 0, std::uint64_t* marca = nullptr);

}  // namespace kova
