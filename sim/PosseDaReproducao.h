// Which process a replay asked for by the environment belongs to: the first
// that loads the virtual terminal with that recording and that report file.
// Its children inherit the environment, and so may the program's other
// processes; they answer as the simulation, so that no other process
// replays the recording or writes over the owner's report. A new load in
// the owner's process is the owner again.
//
// The claim is a named section of the session holding the owner's process
// id (0 while there is none), the user's alone (win/ObjetoDoUsuario.h): a
// section of that name that another user made first is not trusted, and
// the replay is then left to every process, as when the system refuses. KovaReproduz makes it before it starts the
// program and keeps it for the whole run, so that a process started after
// the owner has ended cannot claim the replay again.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "Arquivo.h"
#include "Vista.h"

namespace kova::reproducao {

class PosseDaReproducao {
 public:
  // The claim for the recording and the report file, as the environment
  // names them (Reproducao.h), made or opened; none when the system refuses.
  PosseDaReproducao(const std::wstring& gravacao, const std::wstring& relatorio);

  // Whether the replay is `processo`'s: the first to ask takes it. A claim
  // that could not be made or opened leaves the replay to every process.
  bool Reivindica(DWORD processo);

  // The claim's name for the pair of paths (win::NomeDoUsuario makes it the
  // user's).
  static std::wstring Nome(const std::wstring& gravacao, const std::wstring& relatorio);

 private:
  win::Arquivo secao_;
  win::Vista vista_;
};

}  // namespace kova::reproducao
