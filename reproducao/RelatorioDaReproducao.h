// The replay's report: the program's calls numbered as they come, those it
// answered from the recording and those that strayed, and the text that
// tells them (README.md). It knows the recording only as it is handed in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LinhasGravadas.h"

namespace kova {

class RelatorioDaReproducao {
 public:
  enum class Tipo { kOutrosArgumentos, kSemGravacao, kNuncaFeita, kAMais };
  struct Desvio {
    std::uint64_t numero;  // the program's call it stands at (from 1)
    Tipo tipo;
    long registro;         // the recorded call concerned, or the place reached; -1 none
    std::string feita;     // the program's call; empty for a call never made
  };

  // The program's next call: its number (from 1).
  std::uint64_t Chega() { return ++numero_; }
  std::uint64_t Numero() const { return numero_; }
  // The call answered from the recording, or strayed (`registro` as Desvio's).
  void Confere() { ++conferidas_; }
  void Desvia(Tipo tipo, long registro, std::string feita);
  // A recorded call counted as never made at the call in progress.
  void NuncaFeita(long registro) { Anota(Tipo::kNuncaFeita, registro, {}); }
  // The call in progress as answered, for the calls shown before a divergence.
  void Lembra(std::string texto);

  std::uint64_t Conferidas() const { return conferidas_; }
  std::uint64_t Desviadas() const { return desviadas_; }
  // The first divergence noted; null while there is none.
  const Desvio* Primeiro() const { return desvios_.empty() ? nullptr : &desvios_.front(); }

  // One line on the divergence.
  static std::string Resumo(const gravadas::Linhas& gravacao, const Desvio& desvio);
  // The whole text (Reproducao::Relatorio), with the recorded calls never
  // made (in the recording's order) among the divergences noted.
  std::string Texto(const gravadas::Linhas& gravacao, std::string_view nomeDaGravacao, std::uint64_t naoUsadas,
                    const std::vector<Desvio>& nuncaFeitas) const;

  // Its fields for a replay's place (RetomadaDaReproducao.cpp); `noArquivo`
  // tells a recorded call of the recording.
  template <typename R, typename V, typename N>
  static void Campos(R& relatorio, V& visitante, const N& noArquivo);

 private:
  // The program's calls in order, identical calls in a row counted once.
  struct Feita {
    std::uint64_t numero;
    std::string texto;
    std::uint64_t vezes;
  };
  void Anota(Tipo tipo, long registro, std::string feita);
  void Descreve(const gravadas::Linhas& gravacao, const Desvio& desvio, std::string& texto) const;

  std::uint64_t numero_ = 0;  // the program's calls so far
  std::uint64_t conferidas_ = 0;
  std::uint64_t desviadas_ = 0;
  std::vector<Feita> feitas_;
  std::vector<Desvio> desvios_;  // the first kDesviosDescritos noted
  std::uint64_t anotados_ = 0;   // every one noted
};

}  // namespace kova
