// Loading a recording for a replay: parsed and indexed, memory running out
// told as a reason; the environment's replay loaded once.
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

std::wstring CargaUnica::Carrega(const std::function<std::wstring()>& carrega) {
  if (feita_.load(std::memory_order_acquire)) return {};
  std::wstring aviso;
  std::call_once(umaVez_, [&] {
    try {
      aviso = carrega();
    } catch (const std::bad_alloc&) {
      // No text can be built when memory is gone: a fixed one.
      aviso = L"Mem\u00f3ria insuficiente para carregar a grava\u00e7\u00e3o.";
    } catch (...) {
      aviso = L"A grava\u00e7\u00e3o n\u00e3o p\u00f4de ser carregada.";
    }
    feita_.store(true, std::memory_order_release);
  });
  return aviso;
}

}  // namespace kova
