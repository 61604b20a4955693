// Keeps each subclassed window's previous procedure with the window itself.
#include "Subclasse.h"

namespace vcl {
namespace {

constexpr wchar_t kProcedimentoAnterior[] = L"KovaProcedimentoAnterior";

}  // namespace

void Subclassifica(HWND janela, WNDPROC procedimento) {
  const LONG_PTR anterior = SetWindowLongPtrW(janela, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedimento));
  SetPropW(janela, kProcedimentoAnterior, reinterpret_cast<HANDLE>(anterior));
}

LRESULT ChamaAnterior(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  const auto anterior = reinterpret_cast<WNDPROC>(reinterpret_cast<LONG_PTR>(GetPropW(janela, kProcedimentoAnterior)));
  const LRESULT resultado = anterior != nullptr ? CallWindowProcW(anterior, janela, mensagem, wParam, lParam)
                                                : DefWindowProcW(janela, mensagem, wParam, lParam);
  if (mensagem == WM_NCDESTROY) RemovePropW(janela, kProcedimentoAnterior);
  return resultado;
}

}  // namespace vcl
