// The report of a replay or a script: its file written anew as the run
// goes, so that a program killed from outside or crashed leaves its report
// of the calls so far, and once more, whole, when it ends, the last one kept
// for whoever asks; and a crash of the program, which writes it and ends
// the process, no crash dialog waiting for a person (the report is what the
// operator of such a run reads, KovaReproduz's among them).
//
// Every function but Vigia and DeixaDeVigiar runs with the network's lock
// held.
#pragma once

#include <windows.h>

#include <string>

#include "Rede.h"

namespace kova {

class RelatorioEmCurso {
 public:
  // The report as it stands; empty when there is nothing in progress.
  using Texto = std::string (*)(const Rede& rede);
  explicit RelatorioEmCurso(Texto texto) : texto_(texto) {}

  // A new run named `nome` (its file's name, for the report), its report
  // going to `arquivo` (empty: none), written at its first call.
  void Comeca(std::wstring arquivo, std::string nome) {
    arquivo_ = std::move(arquivo);
    nome_ = std::move(nome);
    escritoEm_ = 0;
  }
  const std::string& Nome() const { return nome_; }
  // The run ended with this report: kept as the last one, and written to
  // its file.
  void Termina(std::string relatorio);
  // The last run's report; empty before any ended.
  const std::string& Ultimo() const { return ultimo_; }
  // After a library call: written anew when it is time. Each writing takes
  // a tenth of a second's rest at least, and twenty times its own cost, so
  // that a long report does not slow the program down.
  void AposChamada(const Rede& rede);
  // Written now, if there is one in progress and a file to write to.
  void Escreve(const Rede& rede);

  // From now on a crash of the process writes this report first (the
  // filter the program had set before then has its say and, unless it
  // handles the crash, the process ends with the exception's code).
  void Vigia();
  // The library unloads: the filter goes back to the one it replaced,
  // unless the program put one of its own since.
  static void DeixaDeVigiar();

 private:
  Texto texto_;
  std::wstring arquivo_;
  std::string nome_;
  std::string ultimo_;
  ULONGLONG escritoEm_ = 0;  // GetTickCount64 at the last writing
  ULONGLONG intervalo_ = 0;  // until the next one
};

}  // namespace kova
