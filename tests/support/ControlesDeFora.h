// A program's controls found and driven from another process, as an
// operator's tools would: by their class and text, with window messages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace teste {

// The first control anywhere below the window for which escolhe is true.
HWND Controle(HWND janela, const std::function<bool(HWND)>& escolhe);
std::wstring Classe(HWND janela);
// The button with this caption.
HWND Botao(HWND janela, const std::wstring& texto);
// The message log: the window's multi-line edit control.
HWND Registro(HWND janela);
// The text of a control of another process (GetWindowText would give only
// the caption it was created with).
std::wstring TextoDoControle(HWND controle);
// Presses a button as a click would, and waits until its handler has run.
bool Pressiona(HWND botao);

}  // namespace teste
