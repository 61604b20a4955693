// A function of a Windows system DLL that is loaded at its first use rather
// than with the program: every DLL imported at load time, and each DLL it
// imports in turn, lengthens the start.
#pragma once

#include <windows.h>

#include <string>

#include "FuncaoDoModulo.h"

namespace win {

// What reads the system folder: GetSystemDirectoryW, or a stand-in with its
// contract in tests.
using LeitorDaPasta = UINT(WINAPI*)(LPWSTR pasta, UINT tamanho);

// The system folder, read whole whatever its length; empty when it cannot be
// read.
std::wstring PastaDoSistema(LeitorDaPasta leitor = GetSystemDirectoryW);

// The module of the system DLL `nome` (e.g. L"winmm.dll"), loaded from the
// system folder on the first request and kept for the rest of the run; null
// when it cannot be loaded, the system folder unknown included (then nothing
// is loaded), so that the caller treats it as a missing system function.
HMODULE BibliotecaDoSistema(const wchar_t* nome, LeitorDaPasta leitor = GetSystemDirectoryW);

// The function `funcao` of the system DLL `biblioteca`, of type F (a pointer
// to a WINAPI function); null when the DLL or the function cannot be had.
template <class F>
F FuncaoDoSistema(const wchar_t* biblioteca, const char* funcao) {
  const HMODULE modulo = BibliotecaDoSistema(biblioteca);
  if (modulo == nullptr) return nullptr;
  return FuncaoDoModulo<F>(modulo, funcao);
}

}  // namespace win
