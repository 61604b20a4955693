// The hook that hands the keys of the panel's controls to the dialog
// navigation before the program's loop sees them.
#include "NavegacaoPainel.h"

namespace kova::painel {
namespace {

// The panel whose keys the hook takes (there is one panel at a time).
HWND painelNavegado = nullptr;

LRESULT CALLBACK Gancho(int codigo, WPARAM wParam, LPARAM lParam) {
  auto* mensagem = reinterpret_cast<MSG*>(lParam);
  const bool tecla = mensagem->message >= WM_KEYFIRST && mensagem->message <= WM_KEYLAST;
  if (codigo == HC_ACTION && wParam == PM_REMOVE && tecla && painelNavegado != nullptr &&
      IsChild(painelNavegado, mensagem->hwnd) && IsDialogMessageW(painelNavegado, mensagem)) {
    mensagem->message = WM_NULL;  // handled here: the program's loop gets nothing to do
  }
  return CallNextHookEx(nullptr, codigo, wParam, lParam);
}

}  // namespace

NavegacaoDoPainel::NavegacaoDoPainel(HWND painel)
    : gancho_(SetWindowsHookExW(WH_GETMESSAGE, &Gancho, nullptr, GetCurrentThreadId())) {
  painelNavegado = painel;
}

NavegacaoDoPainel::~NavegacaoDoPainel() {
  if (gancho_ != nullptr) UnhookWindowsHookEx(gancho_);
  painelNavegado = nullptr;
}

}  // namespace kova::painel
