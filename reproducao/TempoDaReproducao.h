// When the replay releases the bytes the terminals sent: each a recorded
// delay after its anchor, at the replay's speed, a terminal's bytes in their
// order and a recorded thread's in the order it read them (README.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "LinhasGravadas.h"

namespace kova {

// How fast the recorded time passes: fator 2 is twice as fast; imediata
// releases every byte at the first read after its anchor.
struct Ritmo {
  double fator = 1.0;
  bool imediata = false;
};

// The speed as an operator writes it: "imediata", or a factor greater than
// 0 ("2", "0.5" or "0,5"); no value for anything else.
std::optional<Ritmo> RitmoDoTexto(std::string_view texto);

class TempoDaReproducao {
 public:
  // A byte a terminal sent, released by time after its anchor.
  struct Byte {
    std::uint32_t registro;
    std::int32_t ancora;  // the recorded call it is tied to; -1: the replay's start
  };

  explicit TempoDaReproducao(Ritmo ritmo);
  // agora: the model's clock when the replay starts.
  void Comeca(std::uint32_t agora) { inicio_ = agora; }

  // While the recording is indexed: a byte the terminal sent, the line
  // `registro`, read by the recorded `thread`.
  void Acrescenta(int terminal, std::uint32_t registro, std::uint32_t thread);
  // Once every line is in: the bytes in recorded time, each tied to
  // ancora(terminal, registro).
  void Ordena(const gravadas::Linhas& gravacao, const std::function<long(int, std::size_t)>& ancora);

  // The terminal's next byte; null when none is left.
  const Byte* Proximo(int terminal) const;
  // Whether the byte is due at `agora`, its anchor made at `quandoDaAncora`,
  // and no byte its recorded thread read before it, that `lido` tells not
  // read yet, waits for the program.
  bool Devido(const gravadas::Linhas& gravacao, const Byte& byte, std::uint32_t quandoDaAncora, std::uint32_t agora,
              const std::function<bool(std::size_t)>& lido);
  void Tira(int terminal) { bytes_[terminal].pop_front(); }

  // Its fields for a replay's place (RetomadaDaReproducao.cpp).
  template <typename R, typename V>
  static void Campos(R& tempo, V& visitante);

 private:
  Ritmo ritmo_;
  std::uint32_t inicio_ = 0;
  std::map<int, std::deque<Byte>> bytes_;  // per terminal, in recorded time
  // Per recorded thread, the bytes it read in recorded time, and how many
  // of them from the first have been read in the replay.
  std::map<std::uint32_t, std::pair<std::vector<std::uint32_t>, std::size_t>> bytesDaThread_;
};

}  // namespace kova
