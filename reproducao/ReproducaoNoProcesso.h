// The replay inside our LUMQSB32.DLL: started from the environment
// (Reproducao.h names the variables) or through KovaSim_Reproduz; its report
// written where the environment says, and kept for
// KovaSim_RelatorioReproducao.
//
// Reproduz and DoAmbiente take the network's lock themselves, and
// InicioDoRelogio needs none; every other function runs with it held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Rede.h"
#include "Reproducao.h"

namespace kova::reproducao {

// Starts replaying the recording at `caminho`, read, parsed and indexed
// before the lock is taken (the caller does not hold it); an empty text, or
// why it cannot (unreadable, not a recording, memory running out).
std::wstring Reproduz(Rede& rede, const std::wstring& caminho, const Ritmo& ritmo);

// Starts a replay already loaded (CargaDaReproducao.h), with the lock held;
// `nome` names its recording in the report.
void Comeca(Rede& rede, std::unique_ptr<Reproducao> reproducao, std::string nome);

// The report (Windows-1252, Reproducao::Relatorio) of the replay in progress,
// or of the last one ended; empty before any.
std::string Relatorio(const Rede& rede);

// At every library call, before the lock: the first time, the replay the
// environment names, when this process is the one it belongs to
// (sim/CorridaDoAmbiente.h); after an unload, going on where it was left
// (README.md).
void DoAmbiente(Rede& rede);

// After every library call, the lock still held: the report file of the
// replay in progress is written anew now and then (a tenth of a second
// apart at least), so that a program killed from outside leaves its report
// of the calls so far.
void AposChamada(const Rede& rede);

// The moment the library's clock counts from, a QueryPerformanceCounter
// count: `agora` at the first load in the process; at a load after an unload
// that had the environment's replay, the first load's, so that the replay's
// times go on. Asked once, as the library loads.
std::int64_t InicioDoRelogio(std::int64_t agora);

// The library unloads: the replay ends and its report is written; an unload
// while the process goes on leaves in the environment where the replay
// from it stands, for the next load. The network's lock is only tried: when
// another thread holds it (at process end, one the system has ended),
// nothing is written.
void AoDescarregar(Rede& rede, bool processoTerminando);

}  // namespace kova::reproducao
