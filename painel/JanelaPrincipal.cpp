// Looks through the calling thread's, or the process's, windows for the
// program's main window.
#include "JanelaPrincipal.h"

namespace kova::painel {
namespace {

struct Busca {
  DWORD processo = 0;  // 0: any window enumerated counts
  HWND janela = nullptr;
  long area = 0;
};

BOOL CALLBACK ConsideraJanela(HWND janela, LPARAM parametro) {
  auto& busca = *reinterpret_cast<Busca*>(parametro);
  if (!IsWindowVisible(janela)) return TRUE;
  if (busca.processo != 0) {
    DWORD dono = 0;
    GetWindowThreadProcessId(janela, &dono);
    if (dono != busca.processo) return TRUE;
  }
  if (GetWindowLongPtrW(janela, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return TRUE;
  RECT retangulo{};
  GetWindowRect(janela, &retangulo);
  const long area = static_cast<long>(retangulo.right - retangulo.left) * (retangulo.bottom - retangulo.top);
  if (area > busca.area) {
    busca.janela = janela;
    busca.area = area;
  }
  return TRUE;
}

}  // namespace

HWND JanelaPrincipal() {
  Busca busca;
  EnumThreadWindows(GetCurrentThreadId(), &ConsideraJanela, reinterpret_cast<LPARAM>(&busca));
  return busca.janela;
}

HWND JanelaPrincipalDoProcesso() {
  Busca busca{.processo = GetCurrentProcessId()};
  EnumWindows(&ConsideraJanela, reinterpret_cast<LPARAM>(&busca));
  return busca.janela;
}

}  // namespace kova::painel
