// Loading a recording for a replay: parsed and indexed, memory running out
// told as a reason.
#include "CargaDaReproducao.h"

#include <new>
#include <stdexcept>

#include "LinhasGravadas.h"

namespace kova {

std::variant<std::unique_ptr<Reproducao>, formato::ErroDeLeitura> CarregaReproducao(std::string_view texto,
                                                                                   const Ritmo& ritmo) {
  try {
    gravadas::Linhas linhas;
    formato::LeitorDeGravacao leitor(linhas);
    leitor.Acrescenta(texto);
    if (auto erro = leitor.Termina()) return std::move(*erro);
    return std::make_unique<Reproducao>(std::move(linhas), ritmo);
  } catch (const std::bad_alloc&) {
    return formato::ErroDeLeitura{0, std::string(kMemoriaInsuficiente)};
  } catch (const std::length_error&) {
    return formato::ErroDeLeitura{0, std::string(kThreadsDemais)};
  }
}

}  // namespace kova
