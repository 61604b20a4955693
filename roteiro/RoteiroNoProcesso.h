// A script inside our LUMQSB32.DLL: started from the environment at the
// program's first library call (KOVASIM_ROTEIRO names the file) or through
// KovaSim_Roteiro; its report written, when it ends, to the file
// KOVASIM_RELATORIO names, and kept for KovaSim_RelatorioRoteiro.
//
// Inicia, DoAmbiente and PreveTexto take the network's lock themselves and
// Prepara needs none; every other function runs with it held.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ExecucaoDoRoteiro.h"
#include "Rede.h"

namespace kova::roteiro {

inline constexpr wchar_t kVariavelRoteiro[] = L"KOVASIM_ROTEIRO";

// A script's text (UTF-8 JSON) read and made ready to run against `rede`,
// without its lock (the network is only remembered, not touched); or why
// it cannot run: its line and column or its field, and the reason.
std::variant<std::unique_ptr<ExecucaoDoRoteiro>, ErroDoRoteiro> Prepara(Rede& rede, std::string_view texto);

// Runs a prepared script from now on, its times counted from now, in place
// of whatever answered before; `nome` names it in the report.
void Comeca(Rede& rede, std::unique_ptr<ExecucaoDoRoteiro> execucao, std::string nome);

// Reads the script at `caminho` and runs it from now on in place of
// whatever answered before; an empty text, or why it cannot (the file
// cannot be read, or the script is damaged: its line and column or its
// field, and the reason), and then nothing changed. The file is read and
// parsed before the lock is taken, and the lock held only to start the
// script: the caller does not hold it.
std::wstring Inicia(Rede& rede, const std::wstring& caminho);

// The report (Windows-1252, RelatorioDoRoteiro.h) of the script in
// progress, or of the last one ended; empty before any.
std::string Relatorio(const Rede& rede);

// A display text matched against the patterns of the script in progress
// before the lock of its EscreveDisplay is taken: the lock held only to
// take them (the caller does not hold it), the matching done without it.
PreviaDoTexto PreveTexto(Rede& rede, const char* texto);

// Under the lock, just before the network's EscreveDisplay: the script in
// progress takes the matches, when they are its own. The text the call is
// to write: the previa's, kept by the script or left in `previa`.
const char* Antecipa(const Rede& rede, PreviaDoTexto& previa);

// The state of the script in progress; empty when none runs.
std::string Estado(const Rede& rede);

// The script in progress; none when none runs.
const ExecucaoDoRoteiro* EmCurso(const Rede& rede);

// Where the script in progress stands, as a copy (texts in Windows-1252).
struct SituacaoDoRoteiro {
  struct Regra {
    std::string nome;
    int disparos = 0;  // how many times it fired
  };
  std::string arquivo;  // the script's file name
  std::string estado;
  std::vector<Regra> regras;  // in the script's order
  std::uint64_t desviadas = 0;
};

// Where the script in progress stands; nothing when none runs.
std::optional<SituacaoDoRoteiro> SituacaoEmCurso(const Rede& rede);

// Ends the script in progress, its report written.
void Encerra(Rede& rede);

// At every library call, before the lock: the first time, the script the
// environment names, when this process is the one it belongs to
// (sim/CorridaDoAmbiente.h, as a replay's). A script that cannot be run is
// told once: in the report file (its first line kNaoLido, the reason on the
// next), or in a box when no report file is named.
void DoAmbiente(Rede& rede);

// After every library call, the lock still held: the report file of the
// script in progress is written anew now and then (a tenth of a second
// apart at least), so that a program killed from outside leaves its report
// so far. With a report file named, a crash of the process writes it too
// and ends the process with the exception's code, no crash dialog waiting
// (RelatorioEmCurso.h).
void AposChamada(const Rede& rede);

// The library unloads: the script ends and its report is written. The
// network's lock is only tried: when another thread holds it (at process
// end, one the system has ended), nothing is written.
void AoDescarregar(Rede& rede, bool processoTerminando);

}  // namespace kova::roteiro
