// Keeping a recording across an unload and a new load of the recorder.
#include "Continuacao.h"

#include "EntreCargas.h"

namespace kova::gravador {
namespace {

// "<0|1> <path>" after the process and the start.
constexpr const wchar_t* kVariavel = L"KOVAGRAVA_CONTINUA";

}  // namespace

void GuardaContinuacao(const Continuacao& continuacao) {
  win::GuardaContinuacao(kVariavel, {continuacao.inicio, (continuacao.oculta ? L"1 " : L"0 ") + continuacao.caminho});
}

std::optional<Continuacao> RetomaContinuacao() {
  const auto guardada = win::RetomaContinuacao(kVariavel);
  if (!guardada || guardada->dados.size() < 3 || guardada->dados[1] != L' ') return std::nullopt;
  return Continuacao{guardada->dados.substr(2), guardada->inicio, guardada->dados[0] == L'1'};
}

}  // namespace kova::gravador
