// The environment's run loaded once.
#include "CargaUnica.h"

#include <new>

namespace kova {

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
