// The panel's scripts: "Abrir roteiro…" follows one in the model (the line
// that shows where it stands is set with the other views, VistasPainel.cpp).
#include "JanelaPainel.h"

#include <string>

#include "RoteiroNoProcesso.h"

namespace kova::painel {
namespace {

constexpr wchar_t kFiltroDeRoteiros[] = L"Roteiros (*.json)\0*.json\0Todos os arquivos (*.*)\0*.*\0";

}  // namespace

// Follows the script chosen in the Open dialog, as KovaSim_Roteiro does (in
// place of a replay or a script in progress, its report written where the
// environment says); a file that cannot be read, or a damaged script, gives
// a box that names it with where and why, and nothing changes. The file is
// read and parsed before the model's lock is taken, held only to start.
void Painel::AbreRoteiro() {
  const auto escolhido = EscolheArquivo(false, L"Abrir um roteiro para o terminal seguir", kFiltroDeRoteiros);
  if (!escolhido) return;
  const std::wstring problema = roteiro::Inicia(rede_, *escolhido);
  if (!problema.empty()) {
    Avisa(L"O roteiro não pode ser seguido; nada mudou.\n\n" + problema);
    return;
  }
  Atualiza(true);
}

}  // namespace kova::painel
