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

double LimitePadrao(const formato::Gravacao& gravacao, const Ritmo& ritmo) {
  double fim = 0;  // of the recording's last call, in milliseconds
  for (const formato::Registro& registro : gravacao.registros)
    fim = std::max(fim, registro.milissegundos + registro.duracao);
  const double gravado = ritmo.imediata ? 0 : fim / 1000 / ritmo.fator;
  return std::ceil(gravado) + kFolgaDoLimite;
}

}  // namespace kova::reproduz
