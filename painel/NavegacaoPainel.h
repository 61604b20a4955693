// The panel's keyboard navigation in any message loop. The program's message
// loop runs the dialog navigation for its own window only; a hook on the
// thread's messages, held while the panel exists, gives the panel its own:
// Tab and Shift+Tab between its controls, Space on its buttons, in whatever
// loop runs (a modal box's included).
#pragma once

#include <windows.h>

namespace kova::painel {

class NavegacaoDoPainel {
 public:
  // Hooks the calling thread's messages for the keys of `painel`'s children.
  explicit NavegacaoDoPainel(HWND painel);
  ~NavegacaoDoPainel();
  NavegacaoDoPainel(const NavegacaoDoPainel&) = delete;
  NavegacaoDoPainel& operator=(const NavegacaoDoPainel&) = delete;

 private:
  HHOOK gancho_;
};

}  // namespace kova::painel
