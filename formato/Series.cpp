// Folding each thread's idle cycles into one line per call of the cycle.
#include "Series.h"

#include <algorithm>
#include <utility>

namespace kova::formato {
namespace {

// The same call again: all but its time (and its thread, the cycle's own).
bool MesmaChamada(const Registro& a, const Registro& b) {
  return a.funcao == b.funcao && a.argumentos == b.argumentos && a.temTexto == b.temTexto && a.texto == b.texto &&
         a.textoNulo == b.textoNulo &&
         a.resultado == b.resultado;
}

void Conta(Registro& contada, const Registro& outra) {
  contada.repeticoes += outra.repeticoes;
  contada.duracao = outra.milissegundos + outra.duracao - contada.milissegundos;
}

}  // namespace

bool LeituraVazia(const Registro& registro) { return registro.funcao == kLerBuffer && registro.resultado == 0; }

void Series::Descarrega(Ciclo& ciclo, std::vector<Registro>& prontos) {
  for (Registro& chamada : ciclo.chamadas) prontos.push_back(std::move(chamada));
  ciclo.chamadas.clear();
}

bool Series::Cabe(const Ciclo& ciclo, const Registro& chamada) {
  if (chamada.funcao != kLerBuffer) return ciclo.aposLeitura < kChamadasAposLeitura;
  return LeituraVazia(chamada) && ciclo.leituras < kLeiturasPorCiclo;
}

bool Series::Recebe(Registro chamada, std::vector<Registro>& prontos) {
  const auto daThread =
      std::find_if(ciclos_.begin(), ciclos_.end(), [&](const Ciclo& ciclo) { return ciclo.chamadas[0].thread == chamada.thread; });
  if (daThread != ciclos_.end()) {
    Ciclo& ciclo = *daThread;
    if (!ciclo.fechado && MesmaChamada(ciclo.chamadas[0], chamada)) {
      ciclo.fechado = true;
      Conta(ciclo.chamadas[0], chamada);
      ciclo.proxima = 1 % ciclo.chamadas.size();
      return false;
    }
    if (!ciclo.fechado && Cabe(ciclo, chamada)) {
      if (chamada.funcao == kLerBuffer) {
        ++ciclo.leituras;
        ciclo.aposLeitura = 0;
      } else {
        ++ciclo.aposLeitura;
      }
      ciclo.chamadas.push_back(std::move(chamada));
      return true;
    }
    if (ciclo.fechado && MesmaChamada(ciclo.chamadas[ciclo.proxima], chamada)) {
      Conta(ciclo.chamadas[ciclo.proxima], chamada);
      ciclo.proxima = (ciclo.proxima + 1) % ciclo.chamadas.size();
      return false;
    }
    Descarrega(ciclo, prontos);
    ciclos_.erase(daThread);
  }
  if (LeituraVazia(chamada)) {
    Ciclo ciclo;
    ciclo.chamadas.push_back(std::move(chamada));
    ciclos_.push_back(std::move(ciclo));
  } else {
    prontos.push_back(std::move(chamada));
  }
  return true;
}

void Series::Encerra(std::vector<Registro>& prontos) {
  for (Ciclo& ciclo : ciclos_) Descarrega(ciclo, prontos);
  ciclos_.clear();
}

std::vector<Registro> Series::EmCurso() const {
  std::vector<Registro> emCurso;
  for (const Ciclo& ciclo : ciclos_) emCurso.insert(emCurso.end(), ciclo.chamadas.begin(), ciclo.chamadas.end());
  return emCurso;
}

void Series::AcrescentaEmCurso(std::string& texto) const {
  for (const Ciclo& ciclo : ciclos_) AcrescentaLinhas(ciclo.chamadas, texto);
}

}  // namespace kova::formato
