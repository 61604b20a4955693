// Loading a recording for a replay off the network's lock, so that starting
// it only hands it over: memory running out on the way is one more reason a
// recording cannot be replayed, told as the others are, never thrown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "Gravacao.h"
#include "Reproducao.h"

namespace kova {

// What the operator reads when memory ran out while a recording was loaded
// (UTF-8, as formato::ErroDeLeitura's message; its line is 0).
inline constexpr std::string_view kMemoriaInsuficiente =
    "mem\xC3\xB3ria insuficiente para carregar a grava\xC3\xA7\xC3\xA3o";
// And when the recording has more threads than the replay numbers
// (gravadas::Linhas refuses them with std::length_error).
inline constexpr std::string_view kThreadsDemais = "a grava\xC3\xA7\xC3\xA3o tem mais de 65.536 threads";

// The replay of the recording whose whole text is `texto`, ready to start;
// or why not: the line and what is wrong there, or memory running out.
std::variant<std::unique_ptr<Reproducao>, formato::ErroDeLeitura> CarregaReproducao(std::string_view texto,
                                                                                   const Ritmo& ritmo);

}  // namespace kova
