// The one way from a window of a class of our own to its C++ object: the
// window's GWLP_USERDATA, which no other code reads or writes (the class is
// ours alone), holds the object from WM_NCCREATE to WM_NCDESTROY.
//
// The class's window procedure asks first, at every message:
//
//   T* objeto = win::ObjetoDaJanela<T>(janela, mensagem, lParam);
//
// At WM_NCCREATE the object is put there: the creator's last argument to
// CreateWindowExW (CREATESTRUCT's lpCreateParams), or, in the other form, the
// object the window makes for itself. At WM_NCDESTROY it is taken away and
// returned one last time, so that a window that owns its object deletes it
// then. Before WM_NCCREATE (WM_GETMINMAXINFO comes first) and after
// WM_NCDESTROY there is none: nullptr.
#pragma once

#include <windows.h>

namespace win {

template <typename T>
T* ObjetoDaJanela(HWND janela) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
}

// `aoCriar`: the object put there at WM_NCCREATE (ignored at any other
// message).
template <typename T>
T* ObjetoDaJanela(HWND janela, UINT mensagem, T* aoCriar) {
  if (mensagem == WM_NCCREATE) SetWindowLongPtrW(janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(aoCriar));
  T* objeto = ObjetoDaJanela<T>(janela);
  if (mensagem == WM_NCDESTROY) SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
  return objeto;
}

// The object the creator handed to CreateWindowExW.
template <typename T>
T* ObjetoDaJanela(HWND janela, UINT mensagem, LPARAM lParam) {
  T* aoCriar = nullptr;
  if (mensagem == WM_NCCREATE) aoCriar = static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
  return ObjetoDaJanela<T>(janela, mensagem, aoCriar);
}

}  // namespace win
