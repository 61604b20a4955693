// A script running against the network: it answers the program's calls in
// the simulation's place (Atendente.h) by its rules, and tells at the end
// which of its expectations hold.
//
// - The script starts in state kEstadoInicial. At each call the first rule
//   that matches it (function, terminal, arguments, display text, state) and
//   has fired fewer times than it may fires: its actions without a delay act
//   at once, after the simulation did the call (so a scan finds the reader
//   the call armed), the others when the model's clock has passed their
//   delay, at the start of the first library call after that.
// - A timed rule fires once its time has passed after the script started,
//   or after its state was entered last (once each time it is entered).
// - A call strays when no rule's conditions (its count aside) match it, no
//   "chamadas" expectation names it and the "semDesvios" expectation does
//   not permit its function.
// - A display text may be matched against the rules' patterns before the
//   network's lock is taken (PreviaDoTexto, Antecipa): the call then finds
//   its matches made, and a long text against many patterns holds no other
//   call up.
//
// Plain C++ with no Windows calls; it runs under the network's lock, but
// for PreviaDoTexto.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Atendente.h"
#include "Rede.h"
#include "Roteiro.h"

namespace kova::roteiro {

struct ResultadoDaExpectativa {
  std::string nome;     // Windows-1252
  bool cumprida = false;
  std::string detalhe;  // what was found and the calls around it, CR LF between lines; empty when it holds
};

// The name an expectation goes by in the report: its own, or one that says
// what it checks.
std::string NomeDaExpectativa(const Expectativa& espera);

// The rules' patterns, in the script's order (none for a rule without
// one): shared, and never changed once made, so that a text can be matched
// against them with no lock held.
using PadroesDasRegras = std::vector<std::optional<Padrao>>;

// A display text and which of the rules' patterns it matches, worked out
// with no lock held. The text is copied: the call writes the very text that
// was matched (Texto()), whatever another thread does to the caller's.
class PreviaDoTexto {
 public:
  // A null text is an empty one, as the network takes it; with no patterns
  // the text alone.
  PreviaDoTexto(const char* texto, std::shared_ptr<const PadroesDasRegras> padroes);
  const char* Texto() const { return texto_.c_str(); }

 private:
  friend class ExecucaoDoRoteiro;
  std::string texto_;
  std::shared_ptr<const PadroesDasRegras> padroes_;
  std::vector<bool> casa_;  // per rule
};

// One call the script saw.
struct Vista {
  std::uint64_t numero;  // from 1
  int funcao;
  int terminal;          // -1: names none
  std::string texto;     // as the replay's report shows a call
  bool desviada;
};

class ExecucaoDoRoteiro : public Atendente {
 public:
  ExecucaoDoRoteiro(Roteiro roteiro, Rede& rede, std::uint32_t agora);
  // Its times counted from `agora` instead: for a script made ready before
  // it starts.
  void ComecaEm(std::uint32_t agora) { inicio_ = entrouEm_ = agora; }

  void Antes(std::uint32_t agora) override;
  std::optional<int> LerBuffer(int terminal, std::uint32_t thread, std::uint32_t agora) override;
  int Atende(const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora) override;

  const Roteiro& Dados() const { return roteiro_; }
  // The rules' patterns, for a PreviaDoTexto.
  std::shared_ptr<const PadroesDasRegras> Padroes() const { return padroes_; }
  // Just before the network's EscreveDisplay, under the same hold of its
  // lock: that call, given the text returned (the previa's, kept here until
  // the call), takes its matches from `previa` when they were made against
  // this script's patterns, instead of matching again.
  const char* Antecipa(PreviaDoTexto previa) const {
    previa_ = std::move(previa);
    return previa_->Texto();
  }
  // How many times a pattern was matched under the network's lock (in a
  // call, not in a PreviaDoTexto).
  std::uint64_t CasamentosNaChamada() const { return casamentosNaChamada_; }
  const std::string& Estado() const { return estado_; }
  // How many times each rule fired, in the script's order.
  const std::vector<int>& Disparos() const { return disparos_; }
  std::uint64_t Chamadas() const { return numero_; }
  std::uint64_t Desviadas() const { return desviadas_; }

  // Each expectation as it stands now, in the script's order.
  std::vector<ResultadoDaExpectativa> Expectativas() const;

 private:
  struct Pendente {
    std::uint32_t quando;
    std::size_t ordem;  // ties keep the script's order
    Acao acao;
    int terminal;
  };

  // The rule's conditions, its count aside, match the call.
  bool Casa(std::size_t regra, const Chamada& chamada, std::string_view texto) const;
  // An expectation allows the call (the rules aside).
  bool Permitida(const Chamada& chamada) const;
  void Dispara(std::size_t regra, int terminal, std::uint32_t agora, std::optional<int>& resultado);
  void Faz(const Acao& acao, int terminal, std::optional<int>& resultado);
  void Entra(const std::string& estado, std::uint32_t agora);
  void Lembra(const Chamada& chamada, bool desviada);
  // The last calls (up to `quantas`) that `filtro` picks, one a line.
  template <typename Filtro>
  std::string Ultimas(Filtro filtro, std::size_t quantas) const;
  ResultadoDaExpectativa Confere(const Expectativa& espera) const;

  Roteiro roteiro_;
  Rede& rede_;
  std::shared_ptr<const PadroesDasRegras> padroes_;
  // The matches worked out before the lock for the call in progress: given
  // by Antecipa, spent by that call.
  mutable std::optional<PreviaDoTexto> previa_;
  mutable std::uint64_t casamentosNaChamada_ = 0;
  std::vector<int> disparos_;
  std::string estado_{kEstadoInicial};
  std::uint32_t inicio_;
  std::uint32_t entrouEm_;           // when the state was entered last
  std::vector<bool> cronometradas_;  // per timed rule: fired since the start, or since its state was entered
  std::vector<Pendente> pendentes_;
  std::size_t ordem_ = 0;
  std::uint64_t numero_ = 0;
  std::uint64_t desviadas_ = 0;
  std::map<std::pair<int, int>, std::uint64_t> contagem_;  // per function and terminal
  std::deque<Vista> vistas_;
};

}  // namespace kova::roteiro
