// Which process a run the environment names (a replay, a script) belongs
// to: the first that loads the virtual terminal with that file and that
// report file (a new load in it is the owner again); the others, its
// children among them, answer as the simulation. The claim is a named
// section of the session holding the owner's process id (0 while there is
// none), the user's alone (win/ObjetoDoUsuario.h): one that another user
// made first is not trusted, and the run is then every process's, as when
// the system refuses. KovaReproduz makes it before it starts the program
// and keeps it for the whole run, so that a process started after the
// owner has ended cannot claim the run again.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "Arquivo.h"
#include "Vista.h"

namespace kova::reproducao {

class PosseDaReproducao {
 public:
  // The claim for the run's file (a recording, a script) and the report
  // file, as the environment names them (CorridaDoAmbiente.h), made or
  // opened; none when the system refuses.
  PosseDaReproducao(const std::wstring& gravacao, const std::wstring& relatorio);

  // Whether the run is `processo`'s: the first to ask takes it. A claim
  // that could not be made or opened leaves the run to every process.
  bool Reivindica(DWORD processo);

  // The claim's name for the pair of paths (win::NomeDoUsuario makes it the
  // user's).
  static std::wstring Nome(const std::wstring& gravacao, const std::wstring& relatorio);

 private:
  win::Arquivo secao_;
  win::Vista vista_;
};

}  // namespace kova::reproducao
