// The stand-in pattern: its literal text (see Padrao.h).
#include "Padrao.h"

namespace kova::roteiro {

std::optional<Padrao> Padrao::Compila(std::string_view texto, std::string* erro) {
  static_cast<void>(erro);
  return Padrao(texto);
}

bool Padrao::Casa(std::string_view texto) const { return texto == texto_; }

}  // namespace kova::roteiro
