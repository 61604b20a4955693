// How long KovaReproduz lets the program run: --limite <segundos>, or by
// default the recording's own length at the chosen speed and five minutes
// more, so that a CI job never waits for ever on a program that does not
// end (a window program, whose operator's closing is not recorded; one that
// waits for a byte the replay never gives; one stopped on a dialog).
// Plain C++ with no Windows calls.
#pragma once

#include <optional>
#include <string_view>

#include "Gravacao.h"
#include "Reproducao.h"

namespace kova::reproduz {

// Beyond the recording's length, the default limit leaves this much time to
// start the program and end it: the slowest start seen, a 32-bit program
// under an emulator on a busy machine, took four minutes; and it ends well
// within the hour that common CI systems give a job before they kill it
// without a word.
inline constexpr double kFolgaDoLimite = 300;

// Once the limit has passed, the program's windows are asked to close; after
// this many seconds more every process of the tree is ended.
inline constexpr double kGraca = 5;

// The limit as written after --limite: whole seconds from 1 to 1,000,000;
// no value for anything else.
std::optional<double> LimiteDoTexto(std::wstring_view texto);

// Where a recording ends: the end of its last call, in milliseconds after
// load, taken line by line as a LeitorDeGravacao reads them.
class FimDaGravacao : public formato::LeitorDeGravacao::Destino {
 public:
  void Cabecalho(const formato::Cabecalho&) override {}
  void Registro(const formato::Registro& registro) override;
  double Milissegundos() const { return milissegundos_; }

 private:
  double milissegundos_ = 0;
};

// The default limit for the recording at that speed, in whole seconds; or
// for a recording whose last call ends `fim` milliseconds after load.
double LimitePadrao(const formato::Gravacao& gravacao, const Ritmo& ritmo);
double LimitePadrao(double fim, const Ritmo& ritmo);

}  // namespace kova::reproduz
