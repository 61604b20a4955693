// A file the environment names for the virtual terminal (a recording, a
// script) that cannot be used is told once: in the report file when one is
// named, else in a box.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace kova {

// With a report file named: written there (its first line `titulo`, a colon
// and the file's name, the reason on the next) and `problema` cleared, so
// that no box follows.
void AnotaNoRelatorio(const std::wstring& relatorio, std::string_view titulo, const std::wstring& arquivo,
                      std::wstring& problema);

// The box, outside the network's lock (the program's other threads go on
// meanwhile): what the terminal does not do, and why. Nothing when
// `problema` is empty.
void AvisaProblema(const std::wstring& oQueNaoFaz, const std::wstring& problema);

// What the environment names, started at the program's first library call
// only, whichever thread makes it: the others wait for it to be done.
class NaPrimeiraChamada {
 public:
  // `inicia` runs once and gives the problem to tell, or an empty text; the
  // box (AvisaProblema) comes after it, outside any lock it took.
  template <typename Inicia>
  void Faz(Inicia inicia, const std::wstring& oQueNaoFaz) {
    if (feito_.load(std::memory_order_acquire)) return;
    std::wstring problema;
    std::call_once(umaVez_, [&] {
      problema = inicia();
      feito_.store(true, std::memory_order_release);
    });
    AvisaProblema(oQueNaoFaz, problema);
  }

 private:
  std::atomic<bool> feito_{false};
  std::once_flag umaVez_;
};

}  // namespace kova
