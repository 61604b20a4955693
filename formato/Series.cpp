// Folding each thread's runs of empty reads into one line.
#include "Series.h"

#include <algorithm>
#include <utility>

namespace kova::formato {

bool LeituraVazia(const Registro& registro) { return registro.funcao == kLerBuffer && registro.resultado == 0; }

void Series::Recebe(Registro chamada, std::vector<Registro>& prontos) {
  const auto daThread = std::find_if(emCurso_.begin(), emCurso_.end(),
                                     [&](const Registro& serie) { return serie.thread == chamada.thread; });
  const bool continua = daThread != emCurso_.end() && LeituraVazia(chamada) &&
                        daThread->argumentos == chamada.argumentos;
  if (continua) {
    daThread->repeticoes += chamada.repeticoes;
    daThread->duracao = chamada.milissegundos + chamada.duracao - daThread->milissegundos;
    return;
  }
  if (daThread != emCurso_.end()) {
    prontos.push_back(std::move(*daThread));
    emCurso_.erase(daThread);
  }
  if (LeituraVazia(chamada))
    emCurso_.push_back(std::move(chamada));
  else
    prontos.push_back(std::move(chamada));
}

void Series::Encerra(std::vector<Registro>& prontos) {
  for (Registro& serie : emCurso_) prontos.push_back(std::move(serie));
  emCurso_.clear();
}

}  // namespace kova::formato
