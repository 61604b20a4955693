// A run the environment names inside the library's process (a replay, a
// script): what both have in common. Each keeps one for its own run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Aviso.h"
#include "CargaUnica.h"
#include "PosseDaReproducao.h"
#include "Rede.h"
#include "RelatorioEmCurso.h"

namespace kova {

class CorridaDoAmbiente {
 public:
  // variavel: the environment's variable that names the run's file.
  // naoLido: the report's first line when that file cannot be used.
  // oQueNaoFaz: what the library then does not do, told in a box.
  // texto: the report of the run in progress; empty when none runs.
  CorridaDoAmbiente(const wchar_t* variavel, std::string_view naoLido, std::wstring oQueNaoFaz,
                    RelatorioEmCurso::Texto texto)
      : variavel_(variavel), naoLido_(naoLido), oQueNaoFaz_(std::move(oQueNaoFaz)), relatorio_(texto) {}

  RelatorioEmCurso& Relatorio() { return relatorio_; }

  // At every library call, before the lock: the first time, `inicia` with
  // the file's whole path, when the environment names one and this process
  // is the one the run belongs to (PosseDaReproducao.h); it gives back why
  // the run cannot go (empty: nothing). That is told once, never inside the
  // call, which answers as the simulation at once: in the report file (its
  // first line naoLido, the file's name, the reason on the next), or, when
  // no report file is named, in a box on a thread of its own (win/Aviso.h)
  // or in <file>.avisos.txt where no box can be seen or the process ends
  // before the box is closed. With a report file named, a crash of the
  // process writes the report first (RelatorioEmCurso::Vigia).
  void DoAmbiente(const std::function<std::wstring(const std::wstring& arquivo)>& inicia);

  // A run named `nome` starts: its report goes to the file the environment
  // names. With the lock held.
  void Comeca(std::string nome);

  // The library unloads: `encerra` runs with the network's lock, which is
  // only tried, never waited for, under the loader's lock: its holder may be
  // a thread the system has already ended, or one waiting for the loader's
  // lock itself; then nothing is written.
  void AoDescarregar(Rede& rede, bool processoTerminando, const std::function<void()>& encerra);

 private:
  const wchar_t* variavel_;
  std::string_view naoLido_;
  std::wstring oQueNaoFaz_;
  RelatorioEmCurso relatorio_;
  win::Aviso aviso_{L"Terminal virtual KOVA", nullptr};
  CargaUnica carga_;
  std::optional<reproducao::PosseDaReproducao> posse_;
};

}  // namespace kova
