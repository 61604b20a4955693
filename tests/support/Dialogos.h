// A panel on a thread of its own driven from a test, its Open and Save
// dialogs and its boxes answered as the operator would.
#pragma once

#include <windows.h>

#include <string>

namespace teste {

// The panel the program's first call brings up from this thread, which has
// no window on screen: on a thread of its own.
HWND PainelNaThreadPropria();

// The visible dialog box (#32770) of `thread` other than `outro`; waits for
// it to come up, 10 s at most.
HWND EsperaDialogo(DWORD thread, HWND outro = nullptr);

// Types `caminho` into the standard Save or Open dialog and presses its button.
void EscolheNoDialogo(HWND dialogo, const std::wstring& caminho);

// Until `janela` is gone (10 s at most), this thread's messages answered
// meanwhile.
void EsperaFechar(HWND janela);

// A panel on a thread of its own, driven from the test's thread.
class PainelDeFora {
 public:
  explicit PainelDeFora(HWND janela) : janela_(janela), thread_(GetWindowThreadProcessId(janela, nullptr)) {}
  HWND Janela() const { return janela_; }
  DWORD Thread() const { return thread_; }

  // Clicks the button `id` as the operator's mouse does (posted).
  void Clica(int id) const;
  // Until the panel's thread has handled what was posted to it (it answers
  // only between two messages).
  void Espera() const;
  // The text of the control `id`, once the panel has looked at the model.
  std::wstring Texto(int id) const;
  // Clicks the button `id` and waits for the dialog it opens (nullptr: none
  // came up).
  HWND AbreDialogo(int id) const;
  // Clicks the button `id` and names `caminho` in the file dialog it opens;
  // that dialog, or nullptr when none came up.
  HWND Escolhe(int id, const std::wstring& caminho) const;
  // The box that comes up over the panel after `dialogo`, other than
  // `tambemNao` (10 s at most; nullptr: none came).
  HWND Caixa(HWND dialogo, HWND tambemNao = nullptr) const;
  // Presses the box's OK and waits for the panel to handle it.
  void FechaCaixa(HWND caixa) const;

 private:
  HWND janela_;
  DWORD thread_;
};

// The message a box shows.
std::wstring TextoDaCaixa(HWND caixa);

}  // namespace teste
