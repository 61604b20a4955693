// Replaying a recording: the virtual terminal answers the program as the
// recorded terminals answered, and tells where the program strays from what
// the recorded program did.
//
// Plain C++ with no Windows calls. The network (Rede) holds one replay at a
// time and asks it, under its lock, for the answer to each library call; the
// time of each call is the model's clock, in milliseconds.
//
// - What the terminals sent (LerBuffer's non-zero results) is released by
//   time, tied to what the program did to that terminal: each byte to the
//   last call before it in recorded time, other than a read or an idle
//   cycle's, that names its terminal or names none (its anchor), whatever
//   thread made it; so another thread writing on another terminal, and a
//   thread's idle run written when it ends after other threads' later
//   lines, move no byte. A byte that came
//   2.3 s after the program armed the reader comes 2.3 s after the program
//   arms the reader, whatever number of reads lie between; bytes of one
//   terminal come in their order, one a read. Reads that found nothing stand
//   for time only: each read before a byte is due gives 0.
// - Every other call is answered with the recorded result of the first
//   recorded call of the same function on the same terminal not yet made,
//   when the arguments are the same (in a hidden recording, EnviaSerial's
//   byte as its placeholder, and a display text any text of its length). A recorded call a few places further in that order that has the
//   same arguments is taken, and the ones before it counted as never made.
// - Where the program strays (other arguments, a call the recording lacks,
//   reads of a terminal the recording never read) the simulation answers,
//   and the report names it. A byte whose anchor the program skipped (it
//   reads the terminal where the recording read it only after that call) is
//   released from the read that stands in for the skipped call.
// - Idle polling stands for time, not for a count of calls: a recorded line
//   of an idle cycle (a call repeated after each empty read, counted on one
//   line, formato/Series.h) answers any number of the same call, none
//   included, and no byte is tied to it. A program that repeats the call it
//   made right after an empty read gets the same answer again, once more
//   each time its thread read nothing again in between. So a recording made
//   at one polling rate replays at another.
// - A recorded call the program makes again where it is no such repeat (a
//   byte sent twice to the printer's port) is a call too many ("a mais"):
//   the simulation answers it, the report names it, and the recorded calls
//   after it still wait for the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Gravacao.h"
#include "Rede.h"

namespace kova {

// How fast the recorded time passes: fator 2 is twice as fast; imediata
// releases every byte at the first read after its anchor.
struct Ritmo {
  double fator = 1.0;
  bool imediata = false;
};

// The speed as an operator writes it: "imediata", or a factor greater than
// 0 ("2", "0.5" or "0,5"); no value for anything else.
std::optional<Ritmo> RitmoDoTexto(std::string_view texto);

// The environment that has the virtual terminal replay a recording from the
// program's first library call: the recording, the speed (RitmoDoTexto; as
// recorded when unset) and the file the report goes to when the replay ends.
inline constexpr wchar_t kVariavelReproduz[] = L"KOVASIM_REPRODUZ";
inline constexpr wchar_t kVariavelVelocidade[] = L"KOVASIM_VELOCIDADE";
inline constexpr wchar_t kVariavelRelatorio[] = L"KOVASIM_RELATORIO";

// Where the replay stands, for the panel and for the report's last line.
struct SituacaoDaReproducao {
  std::size_t linha = 0;           // of the recording (the header is line 1) reached so far; 0 before any
  std::size_t linhas = 0;          // the recording's last line
  std::uint64_t conferidas = 0;    // the program's calls answered from the recording
  std::uint64_t desviadas = 0;     // the program's calls the recording did not have
  std::uint64_t naoUsadas = 0;     // recorded calls and bytes never reached, so far
  std::string primeiroDesvio;      // one line; empty while there is none
};

class Reproducao {
 public:
  // The first line of a report without divergence begins with this text
  // (Windows-1252, as the whole report).
  static constexpr std::string_view kSemDesvios = "Reprodu\xE7\xE3o sem desvios";
  static constexpr std::string_view kComDesvios = "Reprodu\xE7\xE3o com desvios";
  // ... and the first line of the report file when the recording could not
  // be replayed at all (the reason on the next line).
  static constexpr std::string_view kNaoReproduzida = "Grava\xE7\xE3o n\xE3o reproduzida";

  // agora: the model's clock when the replay starts.
  Reproducao(formato::Gravacao gravacao, Ritmo ritmo, std::uint32_t agora);

  // A read of the terminal by the program's thread: the byte (or 0) the
  // recording releases now; no value when the recording never read this
  // terminal (the simulation answers).
  std::optional<int> LerBuffer(int terminal, std::uint32_t thread, std::uint32_t agora);

  // Any other call, with the result the simulation gave it (chamada.resultado)
  // and the program's thread (chamada.thread), and its whole display text:
  // the result to give the program.
  int Atende(const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora);

  SituacaoDaReproducao Situacao() const;
  bool SemDesvios() const;

  // The whole report, Windows-1252 text with CR LF line ends: its first line
  // (kSemDesvios or kComDesvios and the recording's name), the first
  // divergence in full, the next hundred one a line and how many more, then
  // the counts.
  std::string Relatorio(std::string_view nomeDaGravacao) const;

  // Where the replay stands, written out (bytes, not text) for another load
  // of the library in the same process; Retoma takes it up in a replay of
  // the same recording made anew, which goes on from there as if it had been
  // the same, its clock included. False, and nothing changed, when the bytes
  // are not such a place of this recording.
  std::string Retrato() const;
  bool Retoma(std::string_view retrato);

 private:
  // kCiclo: a line of an idle cycle, made any number of times.
  enum class Estado { kPendente, kFeita, kOutra, kSaltada, kCiclo };
  enum class Tipo { kOutrosArgumentos, kSemGravacao, kNuncaFeita, kAMais };
  // A byte a terminal sent, released by time after its anchor.
  struct Byte {
    std::size_t registro;
    long ancora;     // the recorded call it is tied to; -1: the replay's start
    double atraso;   // recorded milliseconds from the anchor to the byte
  };
  // A recorded function on one terminal (-1 for the calls that name none):
  // its calls in order, and the first one that may still be pending.
  struct Fila {
    std::vector<std::size_t> registros;
    std::size_t cabeca = 0;
    long ultima = -1;                 // the line last matched
    std::uint32_t threadDaUltima = 0;  // the program's thread that matched it
    std::uint64_t numeroDaUltima = 0;  // the program's call that matched or repeated it last
  };
  struct Desvio {
    std::uint64_t numero;  // the program's call it stands at (from 1)
    Tipo tipo;
    long registro;         // the recorded call concerned, or the place reached; -1 none
    std::string feita;     // the program's call; empty for a call never made
  };
  // The program's calls in order, identical calls in a row counted once.
  struct Feita {
    std::uint64_t numero;
    std::string texto;
    std::uint64_t vezes;
  };

  bool Iguais(const formato::Registro& gravado, const Chamada& chamada, std::string_view texto) const;
  // The call repeats the fila's last line as a program repeats its idle
  // cycle: that line came right after an empty read (or is a cycle's), and
  // the same thread read nothing again since it last made it.
  bool RepeteOCiclo(const Fila& fila, const Chamada& chamada, std::string_view texto) const;
  void Usa(std::size_t registro, Estado estado, std::uint32_t agora);
  // The program's call answered from a recorded line: the line `j` of the
  // fila, the pending lines before it counted as never made.
  int Confere(Fila& fila, std::size_t j, std::uint32_t thread, std::uint32_t agora);
  void Anota(Tipo tipo, long registro, std::string feita);
  void Lembra(std::string texto);
  // Where a line stands in recorded time: its time, then its place in the file.
  using Chave = std::pair<double, std::size_t>;
  Chave ChaveDe(std::size_t registro) const;
  // Lines in recorded time: the first at `chave` or after it; the first after it.
  using Linhas = std::vector<std::size_t>;
  Linhas::const_iterator Desde(const Linhas& linhas, const Chave& chave) const;
  Linhas::const_iterator Depois(const Linhas& linhas, const Chave& chave) const;
  // The byte's anchor: the last call before it in recorded time, other than
  // a read or an idle cycle's, that names its terminal or names none; -1
  // when there is none.
  long AncoraAntes(int terminal, std::size_t registro) const;
  // The program's place on the terminal: the latest line in recorded time
  // it made that names the terminal or names none; -1 before any.
  long Lugar(int terminal) const;
  // Whether the recording read the terminal after the program's place on
  // it and before the anchor: a read there is still to come.
  bool LidaAntes(int terminal, std::size_t ancora) const;
  // The anchor counted as skipped, with the calls on its terminal (or on
  // none) between the program's place and it.
  void SaltaAte(int terminal, std::size_t ancora, std::uint32_t agora);
  // The line made or skipped: the place reached.
  void Alcanca(std::size_t registro);
  // The divergences so far, in the program's order, with the recorded calls
  // before `ate` that were never made.
  std::vector<Desvio> Desvios(std::size_t ate) const;
  std::uint64_t NaoUsadas(std::size_t ate) const;
  std::string TextoDoRegistro(std::size_t registro) const;
  std::string ResumoDoDesvio(const Desvio& desvio) const;
  void DescreveDesvio(const Desvio& desvio, std::string& texto) const;

  formato::Gravacao gravacao_;
  Ritmo ritmo_;
  std::uint32_t inicio_;

  std::vector<Estado> estados_;
  std::vector<bool> aposVazia_;         // a call that came right after an empty read of its thread
  std::vector<double> quando_;          // the replay's time each recorded call was made
  std::vector<std::uint64_t> numeros_;  // the program's call number that made it; 0 none
  std::map<std::pair<int, int>, Fila> filas_;
  std::map<int, std::deque<Byte>> bytes_;  // per terminal the recording reads, in recorded time
  // Per terminal (-1: the calls that name none), in recorded time: the calls
  // a byte can be tied to, and the reads.
  std::map<int, std::vector<std::size_t>> ancoras_;
  std::map<int, std::vector<std::size_t>> leituras_;
  std::map<int, long> lugares_;  // per terminal (-1: none) the latest line in recorded time made so far
  long alcance_ = -1;            // the last recorded call in the file made so far

  std::uint64_t numero_ = 0;  // the program's calls so far
  std::map<std::uint32_t, std::uint64_t> vazias_;  // per thread of the program: its last empty read's call number
  std::uint64_t conferidas_ = 0;
  std::uint64_t desviadas_ = 0;
  std::vector<Feita> feitas_;
  std::vector<Desvio> desvios_;       // the first kDesviosDescritos noted
  std::uint64_t anotados_ = 0;        // every one noted
};

}  // namespace kova
