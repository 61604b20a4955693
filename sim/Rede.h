// The network of virtual terminals behind our LUMQSB32.DLL: the communication
// state, the selected protocol, the terminals, the trace of library calls and
// the serial refusal schedule.
//
// Plain C++ with no Windows calls; the time and the thread of each call come
// from the functions handed to the constructor.
//
// The library may be called from several threads at once and the panel may
// run on a thread of its own, so the network carries one lock (Fechadura.h;
// the DLL hands it the system's own): whoever uses it (an exported function,
// the panel) holds Trava() for the whole use, reads included. The lock is
// recursive, so a panel that reacts to its own window messages while holding
// it cannot deadlock itself. Whoever holds it never waits for another thread
// nor for a person: no modal loop (a dialog, a message box) and no call into
// a window of another thread runs under it, or every library call of the
// program would wait until the operator closes the box. Each of the eleven library functions has a
// method of the same name that does what the terminal would do, records the
// call in the trace and returns the function's result.
//
// The program's calls go one at a time, in the order they come, on a line of
// their own (a second lock, taken before this one and never waited for while
// this one is held): a call's cost (DefineCustoChamada) is spent on the
// line with every hold of the network's lock let go, and the call then done
// and recorded under the lock at once. So a slow line holds up the
// program's next call, as a real one does, but never a look at the network
// (the control API, the panel) nor a change made from outside meanwhile.
//
// Whoever waits for the network to change inscribes in Avisos(): it is told
// after each change, once the lock has been let go.
//
// Results the program does not use: 1 when the call did something, 0 when
// nothing answered or the request was ignored (see README.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Atendente.h"
#include "AvisoDeMudancas.h"
#include "Fechadura.h"
#include "FechaduraAvisada.h"
#include "KovaSim.h"
#include "Protocolo.h"
#include "Terminal.h"

namespace kova {

// One call in the journal of library calls. Not a formato::Registro: the
// journal holds up to kLimiteChamadas calls, so it keeps a text cut short
// (with its whole length) and no runs; RegistroDaChamada (FormatoPainel.h)
// makes a recording's line of it.
struct Chamada {
  KovaSimFuncao funcao{};
  int numeroArgumentos = 0;
  std::array<int, 3> argumentos{};
  bool temTexto = false;
  int tamanhoTexto = 0;  // the whole text's length
  std::string texto;     // cut to kTamanhoTextoRegistrado bytes
  int resultado = 0;
  double milissegundos = 0;  // since load, to a fraction of a millisecond
  std::uint32_t thread = 0;  // the calling thread's number
};


// Whether the function's first argument is a terminal number: every one but
// opening, closing and the protocol.
bool NomeiaTerminal(KovaSimFuncao funcao);

class Rede {
 public:
  // Milliseconds since load, with their fraction.
  using Relogio = std::function<double()>;
  // The calling thread's number.
  using QualThread = std::function<std::uint32_t()>;
  // Spends the given number of microseconds, as a call on a slow line does.
  using Espera = std::function<void(std::uint32_t microssegundos)>;

  static constexpr int kTerminaisPadrao = 4;  // terminals 0 to 3 answer
  static constexpr std::size_t kLimiteChamadas = 1'000'000;
  static constexpr std::size_t kTamanhoTextoRegistrado = 255;

  // relogio: milliseconds for each recorded call. limiteChamadas: beyond it
  // the oldest calls are dropped from the trace. espera: how a call's cost
  // is spent (empty: busy on the steady clock, which is exact to the
  // microsecond where a sleep is not). fechadura: the lock (empty: the C++
  // library's recursive mutex). qualThread: each call's thread (empty: 0).
  // linha: the lock that keeps the program's calls one at a time (empty:
  // the C++ library's recursive mutex).
  explicit Rede(Relogio relogio, std::size_t limiteChamadas = kLimiteChamadas, Espera espera = {},
                std::unique_ptr<Fechadura> fechadura = {}, QualThread qualThread = {},
                std::unique_ptr<Fechadura> linha = {});
  ~Rede();

  // Held by every user of the network for the whole of one use.
  using Travamento = std::unique_lock<Fechadura>;
  Travamento Trava() const { return Travamento(*fechadura_); }
  // The lock only when it is free (owns_lock() says whether it was).
  Travamento TentaTravar() const { return Travamento(*fechadura_, std::try_to_lock); }

  // Back to the state at load (the clock stays; the cost goes back to 0; a
  // replay ends).
  void Reinicia();

  // Each of the eleven library functions takes this long from now on, before
  // it does anything (spent on the line, the network's lock let go); 0 (at
  // load) answers at once.
  void DefineCustoChamada(std::uint32_t microssegundos) {
    custoChamada_ = microssegundos;
    ++alteracoes_;
  }
  std::uint32_t CustoChamada() const { return custoChamada_; }

  // The eleven library functions.
  int IniciaComunicacao();
  int FechaComunicacao();
  int SelecionaProtocolo(int protocolo);
  int LimpaDisplay(int terminal);
  int EscreveDisplay(int terminal, const char* texto);
  int PosicionaCursor(int terminal, int linha, int coluna);
  int LerBuffer(int terminal);
  int EnviaSerial(int terminal, unsigned char dado, char porta);
  int VersaoFirmware(int terminal);
  int ComandoGenerico(int terminal, int comando);
  int LeituraCodigoBarras(int terminal);

  // Control: what tests and the panel script and read back.
  bool ComunicacaoAberta() const { return aberta_; }
  int Protocolo() const { return protocolo_; }
  void DefinePresente(int terminal, bool presente);
  void EnfileiraBytes(int terminal, std::span<const unsigned char> bytes);
  void EnfileiraPausa(int terminal, int leituras);
  void DefineRuido(int terminal, int valor);
  bool Leitura(int terminal, std::string_view codigo);
  bool TeclaEsc(int terminal);
  bool TimeoutLeitor(int terminal);
  // The nth EnviaSerial call from now (1 = the next) is refused; 0 or less cancels.
  void RecusaSerial(int enesima);
  // EnviaSerial calls until the refused one (1 = the next); 0 when none is scheduled.
  int RecusaSerialPendente() const { return recusaSerial_; }

  // A terminal's state; a number never touched reads as a terminal at load.
  const Terminal& Consulta(int terminal) const;

  const std::deque<Chamada>& Chamadas() const { return chamadas_; }
  void LimpaChamadas();
  // Calls recorded since load, those dropped or cleared from the trace
  // included: an observer that remembers it knows how many calls are new.
  std::uint64_t TotalChamadas() const { return totalChamadas_; }
  // The number of the journal's oldest call (TotalChamadas() + 1 when it
  // is empty).
  std::uint64_t PrimeiraChamada() const { return totalChamadas_ - chamadas_.size() + 1; }
  // How many of the journal's calls, numbered `desde` on, are of `funcao`
  // and name `terminal` (any when not given): a few look-ups, the same for
  // an empty journal as for a full one.
  std::uint64_t Conta(std::optional<KovaSimFuncao> funcao, std::optional<int> terminal, std::uint64_t desde = 1) const;
  // The terminal named by the latest call that names one; -1 before any.
  int UltimoTerminal() const { return ultimoTerminal_; }

  // Someone who answers the program's calls in the simulation's place
  // (Atendente.h): from now on every library call goes through it, until
  // EncerraAtendente, Reinicia or the next one. The terminals' state goes on
  // as the simulation has it, so the panel shows what the program did; what
  // the simulation queued for a terminal while it answered (a firmware
  // version asked, a key of the panel, bytes it queued itself) is dropped
  // when it ends, and what was queued before stays. aoEncerrar runs, under
  // the lock, with it as it ends.
  using AoEncerrarAtendente = std::function<void(const Atendente&)>;
  void PoeAtendente(std::unique_ptr<Atendente> atendente, AoEncerrarAtendente aoEncerrar = {});
  void EncerraAtendente();
  const Atendente* AtendenteEmCurso() const { return atendente_.get(); }

  // The clock in whole milliseconds, as answerers count them.
  std::uint32_t AgoraEmMilissegundos() const { return static_cast<std::uint32_t>(Agora()); }

  // Goes up by one at every change of state or of the trace, so that an
  // observer (the panel) can tell when to look again.
  std::uint64_t Alteracoes() const { return alteracoes_; }
  // Goes up by one at every Reinicia: what was seen before it is gone.
  std::uint64_t Reinicios() const { return reinicios_; }

  // Who waits for a change is told here (AvisoDeMudancas.h).
  AvisoDeMudancas& Avisos() const { return aviso_; }

 private:
  Terminal& Obtem(int terminal);
  // The terminal when it answers now (communication open, terminal present).
  Terminal* QueAtende(int terminal);
  double Agora() const { return relogio_ ? relogio_() : 0; }
  // At the start of each library call: the answerer's due actions.
  void Antes() {
    if (atendente_) atendente_->Antes(AgoraEmMilissegundos());
  }
  std::uint32_t Thread() const { return qualThread_ ? qualThread_() : 0; }
  // At the start of each library call, the lock held or not: the call's
  // turn on the line, its cost spent with the network's lock let go; the
  // lock is held again (as much as before) when it returns.
  Travamento EntraNaLinha();
  // The journal's indexes of numbers, as a call comes in or leaves.
  void Indexa(const Chamada& chamada, std::uint64_t numero);
  void Desindexa(const Chamada& chamada);
  void LimpaIndices();
  // Records the call and gives its result: the simulation's, or the
  // replay's answer when a replay is in progress.
  int Registra(KovaSimFuncao funcao, std::initializer_list<int> argumentos, int resultado);
  int Registra(Chamada chamada, std::string_view textoInteiro = {});
  // A library call on the terminal its first argument names: `acao` does
  // it on that terminal when it answers now and says whether it did
  // something (the result 1; 0 when not, or when nothing answered).
  template <typename Acao>
  int NoTerminal(KovaSimFuncao funcao, std::initializer_list<int> argumentos, Acao acao);

  mutable AvisoDeMudancas aviso_;
  std::unique_ptr<FechaduraAvisada> fechadura_;
  std::unique_ptr<Fechadura> linha_;
  Relogio relogio_;
  QualThread qualThread_;
  std::size_t limiteChamadas_;
  Espera espera_;
  std::uint32_t custoChamada_ = 0;

  bool aberta_ = false;
  int protocolo_ = device::kProtocoloStxEtx;
  std::map<int, Terminal> terminais_;
  int recusaSerial_ = 0;  // EnviaSerial calls until the refused one; 0 none
  std::deque<Chamada> chamadas_;
  // The numbers of the journal's calls of each function, and of each
  // function and terminal, in order: counts without a walk of the journal.
  std::array<std::deque<std::uint64_t>, KovaSim_LeituraCodigoBarras + 1> numerosPorFuncao_;
  std::map<std::pair<int, int>, std::deque<std::uint64_t>> numerosPorTerminal_;
  std::uint64_t totalChamadas_ = 0;
  int ultimoTerminal_ = -1;
  std::uint64_t alteracoes_ = 0;
  std::uint64_t reinicios_ = 0;
  std::unique_ptr<Atendente> atendente_;
  AoEncerrarAtendente aoEncerrar_;
  // Per terminal, its queue's mark (Terminal::Enfileiradas) when the
  // answerer came; a terminal not there had none.
  std::map<int, std::uint64_t> marcasDoAtendente_;
};

}  // namespace kova
