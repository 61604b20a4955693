#include "JanelaDoProcesso.h"

HWND JanelaVisivelDoProcesso(DWORD processo, const wchar_t* classe) {
  struct Busca {
    DWORD processo;
    const wchar_t* classe;
    HWND achada;
  } busca{processo, classe, nullptr};
  EnumWindows(
      [](HWND janela, LPARAM dados) CALLBACK -> BOOL {
        auto* b = reinterpret_cast<Busca*>(dados);
        DWORD dono = 0;
        GetWindowThreadProcessId(janela, &dono);
        wchar_t nome[64] = {};
        GetClassNameW(janela, nome, 64);
        if (dono == b->processo && IsWindowVisible(janela) && lstrcmpW(nome, b->classe) == 0) {
          b->achada = janela;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&busca));
  return busca.achada;
}
