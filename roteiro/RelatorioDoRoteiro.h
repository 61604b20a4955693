// A script's report: Windows-1252 text with CR LF line ends, like the
// replay's, that KovaReproduz prints and reads back for a JUnit file.
//
//   Roteiro cumprido: venda.json           (or "Roteiro não cumprido: ...")
//   Primeira expectativa não cumprida: <name>     (when one is unmet)
//   [ok] <name>                            one line an expectation, in order
//   [falhou] <name>
//     <what was found, the calls around it: two blanks before each line>
//   Estado: <state>
//   Regras: <name> 1x, ...
//   Chamadas: n, desviadas: m
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ExecucaoDoRoteiro.h"

namespace kova::roteiro {

inline constexpr std::string_view kCumprido = "Roteiro cumprido";
inline constexpr std::string_view kNaoCumprido = "Roteiro n\xE3o cumprido";
// The first line of the report file when the script could not be run at
// all (the reason on the next line).
inline constexpr std::string_view kNaoLido = "Roteiro n\xE3o lido";

std::string Relatorio(const ExecucaoDoRoteiro& execucao, std::string_view nomeDoArquivo);

// The expectations as a report lists them, read back.
std::vector<ResultadoDaExpectativa> ExpectativasDoRelatorio(std::string_view relatorio);

}  // namespace kova::roteiro
