// Replaying a recording: the virtual terminal answers the program as the
// recorded terminals answered, and tells where the program strays from what
// the recorded program did (the rules: README.md). Plain C++ with no Windows
// calls; the network asks it under its lock, with the model's clock in
// milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Atendente.h"
#include "Gravacao.h"
#include "LinhasGravadas.h"
#include "Rede.h"
#include "RelatorioDaReproducao.h"
#include "TempoDaReproducao.h"

namespace kova {

// The environment that has the virtual terminal replay a recording from the
// program's first library call: the recording and the speed (RitmoDoTexto;
// as recorded when unset); the report's file is kVariavelRelatorio
// (CargaUnica.h).
inline constexpr wchar_t kVariavelReproduz[] = L"KOVASIM_REPRODUZ";
inline constexpr wchar_t kVariavelVelocidade[] = L"KOVASIM_VELOCIDADE";

// Where the replay stands, for the panel and for the report's last line, in
// recorded time whatever the order of the lines in the file; kept up to date
// call by call, so reading it costs little however long the recording.
struct SituacaoDaReproducao {
  std::size_t linha = 0;           // of the recording (the header is line 1): the latest in recorded time made so far; 0 before any
  std::size_t linhas = 0;          // the recording's last line
  std::uint64_t conferidas = 0;    // the program's calls answered from the recording
  std::uint64_t desviadas = 0;     // the program's calls the recording did not have
  std::uint64_t naoUsadas = 0;     // recorded calls and bytes skipped, or still pending before that line in recorded time
  std::string primeiroDesvio;      // one line; empty while there is none
};

class Reproducao : public Atendente {
 public:
  // How the report's first line begins (Windows-1252, as the whole report),
  // and the report file's when the recording could not be replayed at all
  // (the reason on the next line).
  static constexpr std::string_view kSemDesvios = "Reprodu\xE7\xE3o sem desvios";
  static constexpr std::string_view kComDesvios = "Reprodu\xE7\xE3o com desvios";
  static constexpr std::string_view kNaoReproduzida = "Grava\xE7\xE3o n\xE3o reproduzida";

  // Made ready off the network's lock (its indexes take a while for a long
  // recording); started by reproducao::Reproduz.
  Reproducao(gravadas::Linhas gravacao, Ritmo ritmo);

  // agora: the model's clock when the replay starts.
  void Comeca(std::uint32_t agora) { tempo_.Comeca(agora); }

  // A read of the terminal by the program's thread: the byte (or 0) the
  // recording releases now; no value when the recording never read this
  // terminal (the simulation answers).
  std::optional<int> LerBuffer(int terminal, std::uint32_t thread, std::uint32_t agora) override;

  // Any other call, with the result the simulation gave it (chamada.resultado)
  // and the program's thread (chamada.thread), and its whole display text:
  // the result to give the program. A read keeps the result it has: reads
  // are answered above.
  int Atende(const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora) override;

  SituacaoDaReproducao Situacao() const;
  bool SemDesvios() const;

  // The whole report, Windows-1252 text with CR LF line ends: its first line
  // (kSemDesvios or kComDesvios and the recording's name), the first
  // divergence in full, the next hundred one a line and how many more, then
  // the counts.
  std::string Relatorio(std::string_view nomeDaGravacao) const;

  // Where the replay stands, as bytes, for another load of the library in
  // the process; Retoma takes it up in the same recording's replay made anew,
  // which goes on as if it had been the same, its clock included. False when
  // the bytes are no such place of this recording: the replay is not to be used.
  std::string Retrato() const;
  bool Retoma(std::string_view retrato);

 private:
  // What Retrato writes and Retoma reads back, each field once.
  template <typename R, typename V>
  static void Campos(R& reproducao, V& visitante);
  // kCiclo: a line of an idle cycle, made any number of times.
  enum class Estado : std::uint8_t { kPendente, kFeita, kOutra, kSaltada, kCiclo };
  using Tipo = RelatorioDaReproducao::Tipo;
  // A recorded function on one terminal (-1 for the calls that name none):
  // its calls in order, and the first one that may still be pending.
  struct Fila {
    std::vector<std::uint32_t> registros;
    std::size_t cabeca = 0;
    long ultima = -1;                 // the line last matched
    std::uint32_t threadDaUltima = 0;  // the program's thread that matched it
    std::uint64_t numeroDaUltima = 0;  // the program's call that matched or repeated it last
  };
  // The call matched in its fila: the result to give the program.
  int Casa(Fila& fila, const Chamada& chamada, std::string_view texto, std::uint32_t agora);
  bool Iguais(const gravadas::Gravada& gravado, const Chamada& chamada, std::string_view texto) const;
  // The call repeats the fila's last line as a program repeats its idle
  // cycle (README.md).
  bool RepeteOCiclo(const Fila& fila, const Chamada& chamada, std::string_view texto) const;
  void Usa(std::size_t registro, Estado estado, std::uint32_t agora);
  // The program's call answered from a recorded line: the line `j` of the
  // fila, the pending lines before it counted as never made.
  int Confere(Fila& fila, std::size_t j, std::uint32_t thread, std::uint32_t agora);
  using Chave = gravadas::Linhas::Chave;
  Chave ChaveDe(std::size_t registro) const { return gravacao_.ChaveDe(registro); }
  // Lines in recorded time: the first at `chave` or after it; the first after it.
  using Linhas = std::vector<std::uint32_t>;
  Linhas::const_iterator Desde(const Linhas& linhas, const Chave& chave) const;
  Linhas::const_iterator Depois(const Linhas& linhas, const Chave& chave) const;
  // The later of two lines in recorded time; -1 is none.
  long MaisTarde(long uma, long outra) const;
  // The byte's anchor (README.md); -1 when there is none.
  long AncoraAntes(int terminal, std::size_t registro) const;
  // The program's place on the terminal: the latest line in recorded time
  // it made that names the terminal or names none; -1 before any.
  long Lugar(int terminal) const;
  // Whether the recording read the terminal after the program's place on
  // it and before the anchor: a read there is still to come.
  bool LidaAntes(int terminal, std::size_t ancora) const;
  // A pending line counted as never made; false when it is not pending.
  bool Salta(std::size_t registro);
  // The anchor counted as skipped, with the calls on its terminal (or on
  // none) between the program's place and it.
  void SaltaAte(int terminal, std::size_t ancora, std::uint32_t agora);
  // The line made or skipped: the place reached, overall and on its
  // terminal, the pending lines it passes counted as not used so far, and
  // its thread's idle runs begun before it ended (README.md).
  void Alcanca(std::size_t registro);
  // Every change of a line's state, so that the counts follow it.
  void Muda(std::size_t registro, Estado estado);
  // The lines of `dono` the program's place on it has passed, counted.
  void Varre(int dono);
  // Whether the place on its terminal has passed the line in recorded time.
  bool Passada(std::size_t registro) const;
  // Recorded calls and bytes skipped or never made, at the end.
  std::uint64_t NaoUsadas() const { return saltadas_ + pendentes_; }

  gravadas::Linhas gravacao_;
  TempoDaReproducao tempo_;
  RelatorioDaReproducao relatorio_;

  std::vector<Estado> estados_;
  std::vector<bool> aposVazia_;         // a call that came right after an empty read of its thread
  std::vector<std::uint32_t> quando_;   // the replay's time each recorded call was made
  // The program's call number that made it (0 none), kept to 32 bits: past
  // 4,294,967,295 calls the later ones stand at that number in the report.
  std::vector<std::uint32_t> numeros_;
  std::map<std::pair<int, int>, Fila> filas_;
  // Per terminal (-1: none), in recorded time: the anchors, and the reads.
  std::map<int, Linhas> ancoras_;
  std::map<int, Linhas> leituras_;
  std::map<int, long> lugares_;  // per terminal (-1: none) the latest line in recorded time made so far
  // Per recorded thread, its idle cycles' lines other than reads in recorded
  // time, and how many of them have ended.
  std::map<std::uint32_t, std::pair<Linhas, std::size_t>> ciclos_;
  long alcance_ = -1;            // the latest line in recorded time made or skipped so far

  // Per terminal (-1: the calls that name none), its lines in recorded time;
  // those before `varridas` lie before the program's place on it (Lugar;
  // for the calls that name none, the place on any terminal). A line still
  // pending when the place passed it is noted in `passagens_` with the
  // program's call that passed it, in that order: the first of them still
  // pending is a divergence while the replay runs. So a thread that runs
  // ahead in recorded time on its terminal (at once, its bytes come at the
  // first read) passes no line of another terminal.
  struct Varredura {
    Linhas linhas;
    std::size_t varridas = 0;
  };
  std::map<int, Varredura> varreduras_;
  struct Passagem {
    std::uint64_t numero;
    std::size_t registro;
  };
  std::vector<Passagem> passagens_;
  std::size_t primeiraPassagem_ = 0;  // the first of passagens_ that may still be pending
  std::uint64_t pendentes_ = 0;       // lines pending
  std::uint64_t pendentesAntes_ = 0;  // lines pending before the place
  std::uint64_t saltadas_ = 0;        // lines skipped
  std::map<std::uint32_t, std::uint64_t> vazias_;  // per thread of the program: its last empty read's call number
};

namespace reproducao {

// A replay answering the network's calls (Atendente.h) from now on.
// aoEncerrar runs with the replay as it ends: at Encerra, Rede::Reinicia, or
// the next replay or answerer put on the network. retrato: where another
// load of the library left a replay of the same recording
// (Reproducao::Retrato), to go on from there; false, and nothing changed,
// when it is no place of this recording. A replay made ready beforehand,
// off the lock (CargaDaReproducao.h), is only handed over here.
using AoEncerrar = std::function<void(const Reproducao&)>;
bool Reproduz(Rede& rede, std::unique_ptr<Reproducao> reproducao, AoEncerrar aoEncerrar = {},
              std::string_view retrato = {});
bool Reproduz(Rede& rede, const formato::Gravacao& gravacao, const Ritmo& ritmo, AoEncerrar aoEncerrar = {},
              std::string_view retrato = {});
// Ends the replay in progress; whoever else answers goes on.
void Encerra(Rede& rede);
// The replay in progress; null when there is none.
const Reproducao* EmCurso(const Rede& rede);

}  // namespace reproducao
}  // namespace kova
