// Folding runs of reads that found nothing: a program that waits for a key
// calls LerBuffer a hundred times a second, and a recording holds each such
// run as one line, written when the run ends.
#pragma once

#include <vector>

#include "Gravacao.h"

namespace kova::formato {

// A read that found nothing: LerBuffer that gave 0.
bool LeituraVazia(const Registro& registro);

// Takes the calls in the order they were made, from any number of threads,
// and gives back the lines that can be written. A thread's run goes on while
// that thread reads the same terminal and finds nothing; any other call of
// the same thread ends it, and its line comes before that call's. Calls of
// other threads neither end it nor wait for it. A run of one read is an
// ordinary call's line.
class Series {
 public:
  // Appends to `prontos` the lines that `chamada` lets be written now.
  void Recebe(Registro chamada, std::vector<Registro>& prontos);

  // Ends every run in progress (the recording closes) and appends its line.
  void Encerra(std::vector<Registro>& prontos);

  // The runs in progress, one line per thread that has one, as it would be
  // written now.
  const std::vector<Registro>& EmCurso() const { return emCurso_; }

 private:
  std::vector<Registro> emCurso_;
};

}  // namespace kova::formato
