// The program KovaReproduz runs and every process it starts, and those
// these start in turn: one job of the system, which ends them all when
// KovaReproduz asks or when KovaReproduz itself ends.
//
// The tree has ended when the job's own count of its running processes is
// zero (or it lists none), read again at every wake of the job's completion
// port (whose messages the system does not promise), a few times a second
// at least, and when the program's own process ends. Where KovaReproduz's own job (a CI agent's) takes no job
// inside it and lets no process out, the tree is followed from process to
// process without a job of ours (see Inicia; the README tells the systems).
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Arquivo.h"

namespace kova::reproduz {

// How the tests make KovaReproduz behave as on systems Wine does not
// imitate. Read from the variable KOVAREPRODUZ_TESTE, for tests only and
// not part of the command line: words separated by commas,
//   sem-mensagens    the job's completion port is never told of its
//                    processes (as when the system drops its messages);
//   sem-aninhamento  a program already in a job cannot be put in ours (as
//                    on Windows 7).
struct Ensaio {
  bool semMensagens = false;
  bool semAninhamento = false;
};
Ensaio EnsaioDoAmbiente();

class ArvoreDeProcessos {
 public:
  // A process of the tree that ended by a crash (CodigoDeSaida.h).
  struct Falha {
    DWORD processo;
    std::uint32_t codigo;
  };

  explicit ArvoreDeProcessos(Ensaio ensaio = {});
  ArvoreDeProcessos(const ArvoreDeProcessos&) = delete;
  ArvoreDeProcessos& operator=(const ArvoreDeProcessos&) = delete;

  // Starts the program in the tree (its handles inherited, as a console
  // program's output must be); 0, or the system's error.
  DWORD Inicia(const std::wstring& programa, std::wstring linhaDeComando);

  // Waits until every process of the tree has ended, `segundos` at most;
  // whether they all ended.
  bool Espera(double segundos);

  // Asks each top-level window of the tree's running processes to close.
  void FechaJanelas() const;

  // Ends every process of the tree now.
  void Encerra();

  // The program's own exit code (STILL_ACTIVE while it runs).
  DWORD CodigoDoPrograma() const;
  DWORD Programa() const { return programa_; }

  // The first process of the tree that ended by a crash; none when none did.
  const std::optional<Falha>& PrimeiraFalha() const { return falha_; }

 private:
  DWORD CriaOPrograma(const std::wstring& programa, std::wstring& linhaDeComando, DWORD criacao);
  void Confere();
  void ConfereTrabalho();
  void ConfereSemTrabalho();
  void Conhece(DWORD id, win::Arquivo processo);
  void ConheceDoTrabalho(DWORD id);
  void Termina(std::map<DWORD, win::Arquivo>::iterator vivo);
  void TerminaOsQueTerminaram();  // Termina for each running process that has ended

  Ensaio ensaio_;
  win::Arquivo trabalho_;
  win::Arquivo porta_;
  win::Arquivo processo_;
  DWORD programa_ = 0;
  std::map<DWORD, win::Arquivo> vivos_;  // the tree's running processes, by id
  // Without a job: the tree's ended processes, their handles held so that
  // their ids are not given to other processes while their children are
  // looked for.
  std::map<DWORD, win::Arquivo> terminados_;
  std::optional<Falha> falha_;
  bool semTrabalho_ = false;
  bool encerrando_ = false;
  bool terminou_ = false;
};

}  // namespace kova::reproduz
