// The program KovaReproduz runs and every process it starts, and those
// these start in turn: one job of the system, which ends them all when
// KovaReproduz asks or when KovaReproduz itself ends, and tells through its
// completion port when each starts and ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Arquivo.h"

namespace kova::reproduz {

class ArvoreDeProcessos {
 public:
  // A process of the tree that ended by a crash (CodigoDeSaida.h).
  struct Falha {
    DWORD processo;
    std::uint32_t codigo;
  };

  ArvoreDeProcessos();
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
  win::Arquivo trabalho_;
  win::Arquivo porta_;
  win::Arquivo processo_;
  DWORD programa_ = 0;
  std::map<DWORD, win::Arquivo> vivos_;  // the tree's running processes, by id
  std::optional<Falha> falha_;
  bool terminou_ = false;
};

}  // namespace kova::reproduz
