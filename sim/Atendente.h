// What the network offers whoever answers the program's calls in its place
// (the replay of a recording, a script): it sees each library call, with its
// function, terminal and arguments, and gives the result to return.
//
// The network holds one at a time and calls it under its lock, with the
// model's clock in whole milliseconds (`agora`). Plain C++ with no Windows
// calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kova {

struct Chamada;

class Atendente {
 public:
  virtual ~Atendente() = default;

  // At the start of every library call, before the network does anything:
  // what is due by now may act on the network.
  virtual void Antes(std::uint32_t agora) { static_cast<void>(agora); }

  // A read of the terminal, before the simulation takes anything from its
  // queue: the byte to give; no value leaves the read to the simulation.
  virtual std::optional<int> LerBuffer(int terminal, std::uint32_t thread, std::uint32_t agora) = 0;

  // Every call once the simulation did it (reads included, with the byte
  // given), with its result in chamada.resultado and the whole display text:
  // the result to return.
  virtual int Atende(const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora) = 0;
};

}  // namespace kova
