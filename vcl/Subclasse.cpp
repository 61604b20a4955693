// Keeps each subclassed window's previous procedure in a table of the thread
// that subclassed it, the only thread its messages reach. Every message of a
// subclassed window asks for it: a table in the process answers at once,
// where a window property would be a round trip to the window server.
#include "Subclasse.h"

#include <unordered_map>

namespace vcl {
namespace {

std::unordered_map<HWND, WNDPROC>& Anteriores() {
  thread_local std::unordered_map<HWND, WNDPROC> anteriores;
  return anteriores;
}

}  // namespace

void Subclassifica(HWND janela, WNDPROC procedimento) {
  const LONG_PTR anterior = SetWindowLongPtrW(janela, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedimento));
  Anteriores()[janela] = reinterpret_cast<WNDPROC>(anterior);
}

LRESULT ChamaAnterior(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  auto& anteriores = Anteriores();
  const auto achado = anteriores.find(janela);
  const WNDPROC anterior = achado != anteriores.end() ? achado->second : nullptr;
  const LRESULT resultado = anterior != nullptr ? CallWindowProcW(anterior, janela, mensagem, wParam, lParam)
                                                : DefWindowProcW(janela, mensagem, wParam, lParam);
  if (mensagem == WM_NCDESTROY) Anteriores().erase(janela);
  return resultado;
}

}  // namespace vcl
