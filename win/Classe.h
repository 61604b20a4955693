// Registering a window class once per module.
#pragma once

#include <windows.h>

namespace win {

// What a window class of ours sets; the rest is left at zero.
struct DadosClasse {
  const wchar_t* nome;
  WNDPROC procedimento;
  HINSTANCE modulo;
  HCURSOR cursor = nullptr;
  HBRUSH fundo = nullptr;
  HICON icone = nullptr;  // also the small icon
};

// Registers the class unless the module has it already.
void RegistraClasse(const DadosClasse& dados);

}  // namespace win
