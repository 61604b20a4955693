// Loading a recording for a replay off the network's lock, and the replay
// the environment names loaded once in the process's life. Plain C++ with no
// Windows calls.
//
// A long recording takes a while to parse and to index: all of it happens
// here, before the lock is taken, so that starting the replay
// (Rede::Reproduz) only hands it over and the program's other threads never
// wait for a file. Memory running out on the way is one more reason a
// recording cannot be replayed, told as the others are: it is never thrown.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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

// The replay the environment names is loaded at the program's first library
// call and at no other: whatever that loading meets (a file it cannot read,
// memory running out), its failure is told once and every later call goes on
// with the simulation, never reading the file again.
class CargaUnica {
 public:
  // What `carrega` does is to load and start the replay and give back what
  // the operator must be told (empty: nothing). Run at the first call only;
  // an exception it lets out (memory running out while it made its text,
  // say) ends the loading all the same and is told as memory running out.
  // Every other call gives nothing at once.
  std::wstring Carrega(const std::function<std::wstring()>& carrega);

 private:
  std::atomic<bool> feita_{false};
  std::once_flag umaVez_;
};

}  // namespace kova
