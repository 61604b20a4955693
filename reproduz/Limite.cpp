// How long KovaReproduz lets the program run (see Limite.h).
#include "Limite.h"

#include <algorithm>
#include <cmath>

namespace kova::reproduz {

std::optional<double> LimiteDoTexto(std::wstring_view texto) {
  if (texto.empty() || texto.size() > 7) return std::nullopt;
  double segundos = 0;
  for (const wchar_t caractere : texto) {
    if (caractere < L'0' || caractere > L'9') return std::nullopt;
    segundos = segundos * 10 + (caractere - L'0');
  }
  if (segundos < 1 || segundos > 1'000'000) return std::nullopt;
  return segundos;
}

void FimDaGravacao::Registro(const formato::Registro& registro) {
  milissegundos_ = std::max(milissegundos_, registro.milissegundos + registro.duracao);
}

double LimitePadrao(const formato::Gravacao& gravacao, const Ritmo& ritmo) {
  FimDaGravacao fim;
  for (const formato::Registro& registro : gravacao.registros) fim.Registro(registro);
  return LimitePadrao(fim.Milissegundos(), ritmo);
}

double LimitePadrao(double fim, const Ritmo& ritmo) {
  const double gravado = ritmo.imediata ? 0 : fim / 1000 / ritmo.fator;
  return std::ceil(gravado) + kFolgaDoLimite;
}

}  // namespace kova::reproduz
