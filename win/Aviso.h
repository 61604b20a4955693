// A library's notices: each tells the operator, once, what keeps the
// library from doing its work and what the program gets meanwhile.
//
// A notice never holds up a call nor lets another call in before it ends:
// the call that finds the fault answers at once and the notice is told on a
// thread of its own, in a box, or in a file where nobody could see a box (a
// service, whose window station is not the visible one). A box the
// operator had not closed when the process ended, or a notice whose thread
// never ran, is written into the file as the process ends.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <utility>

namespace win {

class Aviso {
 public:
  // titulo: the box's caption. variavelDoArquivo: an environment variable
  // that may name a file where the notices' texts are written instead of
  // shown, one a line (UTF-8, line breaks as spaces), for runs where nobody
  // can answer a box (a service, a test); null for none.
  Aviso(std::wstring titulo, const wchar_t* variavelDoArquivo)
      : titulo_(std::move(titulo)), variavel_(variavelDoArquivo) {}

  // The notice's text, and the file it goes to where no box can be seen
  // (the variable's file instead, when it names one; the same name in the
  // user's temporary folder when that file cannot be written). The caller
  // chooses a folder the system does not redirect (win/Virtualizacao.h): a
  // write it redirects succeeds, and the fallback never runs. Set once; a
  // second text is passed over.
  void Define(std::wstring texto, std::wstring arquivo);

  // Tells the notice once it is set, on a thread of its own; returns at once.
  void Avisa();

  // As the process ends or the library unloads: a notice not told yet, or
  // whose box is still up, goes into its file.
  void AoTerminar();

 private:
  enum Estado { kNovo, kNaCaixa, kDito };

  static DWORD WINAPI Conta(void* aviso);
  void Escreve();
  // The file the variable names; empty when none.
  std::wstring Escolhido() const;

  const std::wstring titulo_;
  const wchar_t* const variavel_;
  std::wstring texto_;
  std::wstring arquivo_;
  std::atomic<bool> definido_{false};
  std::atomic<bool> lancado_{false};
  std::atomic<int> estado_{kNovo};
};

}  // namespace win
