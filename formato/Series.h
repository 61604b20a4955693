// Folding idle polling: a program that waits for a key calls LerBuffer a
// hundred times a second, maybe with the same few calls after each empty
// read (our own program echoes each read on the display, an empty text after
// an empty read), and a program that serves several terminals reads each of
// them in turn. A recording holds each such run as one line per call of the
// repeating cycle, written when the run ends.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Gravacao.h"

namespace kova::formato {

// A read that found nothing: LerBuffer that gave 0.
bool LeituraVazia(const Registro& registro);

// Takes the calls in the order they were made, from any number of threads,
// and gives back the lines that can be written.
//
// A thread's idle cycle starts at a read that finds nothing and takes the
// calls after it until that same read comes again: other reads that find
// nothing (of the other terminals it polls, up to kLeiturasPorCiclo reads in
// all) and, after each read, up to kChamadasAposLeitura calls that are not
// reads. A read that gives anything else, or one call too many, ends it.
// From then on, while that thread repeats the cycle call for call (same
// function, arguments, text and result), each call only counts. At the
// first call of the thread that breaks the pattern, the cycle's calls are
// written, each on one line with its count and the time from its first to
// its last, in the cycle's order; a call made once is an ordinary line.
// Calls of other threads neither end a cycle nor wait for it.
class Series {
 public:
  static constexpr std::size_t kLeiturasPorCiclo = 32;
  static constexpr std::size_t kChamadasAposLeitura = 3;
  static constexpr std::size_t kChamadasPorCiclo = kLeiturasPorCiclo * (1 + kChamadasAposLeitura);  // the longest

  // Appends to `prontos` the lines that `chamada` lets be written now.
  // False when the call only counted, a repeat of an idle cycle already
  // seen: neither the lines ready nor those of the cycles in progress
  // changed but for their counts and durations.
  bool Recebe(Registro chamada, std::vector<Registro>& prontos);

  // Ends every cycle in progress (the recording closes) and appends its lines.
  void Encerra(std::vector<Registro>& prontos);

  // The calls of each cycle in progress, as their lines would be written
  // now, thread by thread.
  std::vector<Registro> EmCurso() const;
  // Their lines, each ended by CR LF, appended to `texto`.
  void AcrescentaEmCurso(std::string& texto) const;

 private:
  struct Ciclo {
    std::vector<Registro> chamadas;  // the cycle's calls, each counting its repeats
    std::size_t proxima = 0;         // the call expected next, once the cycle is closed
    bool fechado = false;            // its read came again: its length is known
    std::size_t leituras = 1;        // while it grows: its reads,
    std::size_t aposLeitura = 0;     // and the calls after the last of them
  };
  static void Descarrega(Ciclo& ciclo, std::vector<Registro>& prontos);
  // Whether the cycle, still growing, takes the call.
  static bool Cabe(const Ciclo& ciclo, const Registro& chamada);

  std::vector<Ciclo> ciclos_;  // one per thread that has one
};

}  // namespace kova::formato
