#include "JanelaDoProcesso.h"

namespace {

HWND Procura(DWORD processo, const wchar_t* classe, bool soVisivel) {
  struct Busca {
    DWORD processo;
    const wchar_t* classe;
    bool soVisivel;
    HWND achada;
  } busca{processo, classe, soVisivel, nullptr};
  EnumWindows(
      [](HWND janela, LPARAM dados) CALLBACK -> BOOL {
        auto* b = reinterpret_cast<Busca*>(dados);
        DWORD dono = 0;
        GetWindowThreadProcessId(janela, &dono);
        wchar_t nome[64] = {};
        GetClassNameW(janela, nome, 64);
        if (dono == b->processo && (!b->soVisivel || IsWindowVisible(janela)) && lstrcmpW(nome, b->classe) == 0) {
          b->achada = janela;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&busca));
  return busca.achada;
}

}  // namespace

HWND JanelaDoProcesso(DWORD processo, const wchar_t* classe) { return Procura(processo, classe, false); }

HWND JanelaVisivelDoProcesso(DWORD processo, const wchar_t* classe) { return Procura(processo, classe, true); }
