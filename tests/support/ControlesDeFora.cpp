// A program's controls from another process (see ControlesDeFora.h).
#include "ControlesDeFora.h"

#include "Processo.h"
#include "TextoJanela.h"

namespace teste {

// Botao and Registro both search through here. The callback captures nothing, so it gets the Busca
// through the LPARAM; a local is enough because EnumChildWindows returns only once the enumeration
// is over. With no match achado stays nullptr.
HWND Controle(HWND janela, const std::function<bool(HWND)>& escolhe) {
  struct Busca {
    const std::function<bool(HWND)>& escolhe;
    HWND achado;
  } busca{escolhe, nullptr};
  EnumChildWindows(
      janela,
      [](HWND filho, LPARAM dados) CALLBACK -> BOOL {
        auto* b = reinterpret_cast<Busca*>(dados);
        // TRUE goes on to the next control and FALSE ends the enumeration, so the first match is
        // the one kept.
        if (!b->escolhe(filho)) return TRUE;
        b->achado = filho;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&busca));
  return busca.achado;
}

std::wstring Classe(HWND janela) {
  wchar_t nome[64] = {};
  GetClassNameW(janela, nome, 64);
  return nome;
}

HWND Botao(HWND janela, const std::wstring& texto) {
  return Controle(janela, [&](HWND c) { return Classe(c) == L"Button" && win::TextoDaJanela(c) == texto; });
}

HWND Registro(HWND janela) {
  return Controle(janela, [](HWND c) { return Classe(c) == L"Edit" && (GetWindowLongW(c, GWL_STYLE) & ES_MULTILINE); });
}

std::wstring TextoDoControle(HWND controle) {
  const auto tamanho = static_cast<size_t>(SendMessageW(controle, WM_GETTEXTLENGTH, 0, 0));
  // WM_GETTEXT counts the terminating null in the room it is given but not in its result: "abc"
  // needs 4 characters here and is cut back to 3.
  std::wstring texto(tamanho + 1, L'\0');
  texto.resize(static_cast<size_t>(
      SendMessageW(controle, WM_GETTEXT, texto.size(), reinterpret_cast<LPARAM>(texto.data()))));
  return texto;
}

bool Pressiona(HWND botao) {
  DWORD_PTR resultado = 0;
  // A null button gives false without sending anything, and so does a send that fails or times
  // out.
  return botao && SendMessageTimeoutW(botao, BM_CLICK, 0, 0, SMTO_NORMAL, kEsperaProcesso, &resultado) != 0;
}

}  // namespace teste
