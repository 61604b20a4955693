// What the panel shows of the model, copied under the model's lock in one
// short look and shown once the lock is let go: the program's calls never
// wait while the panel formats texts and draws.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "DisplayLcd.h"
#include "Rede.h"
#include "Reproducao.h"
#include "RoteiroNoProcesso.h"

namespace kova::painel {

inline constexpr int kLinhasNaLista = 2000;  // the trace view keeps the latest ones

struct VistaDoModelo {
  bool aberta = false;
  int protocolo = 0;
  // The terminal shown.
  ConteudoDisplay display;
  int pendentes = 0;
  bool leitorArmado = false;
  bool presente = false;
  int ruido = 0;
  std::vector<unsigned char> serial1;
  std::vector<unsigned char> serial2;
  // The network's.
  std::uint32_t custo = 0;
  int recusa = 0;
  std::optional<SituacaoDaReproducao> reproducao;  // none without a replay
  std::optional<roteiro::SituacaoDoRoteiro> roteiro;  // none without a script
  // The calls recorded since the last look, the latest kLinhasNaLista at
  // most (`perdidas`: there were more), and the total so far.
  std::vector<Chamada> novas;
  bool perdidas = false;
  std::uint64_t totalChamadas = 0;
};

// Everything the panel shows of `terminal` and of the network, and the calls
// after the first `chamadasVistas`; the lock held by the caller.
VistaDoModelo LeModelo(const Rede& rede, int terminal, std::uint64_t chamadasVistas);

}  // namespace kova::painel
