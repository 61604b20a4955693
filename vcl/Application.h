// The application object: start-up, the main window, the message loop, the
// application title, the modal message boxes and the error report.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Events.h"

namespace vcl {

class TForm;

// A modal message box as the program asked for it; what the hook receives.
struct TCaixaMensagem {
  std::wstring texto;
  std::wstring titulo;
  UINT flags = 0;  // MB_OK plus one icon, or none for the plain message dialog
};

class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates the window that carries the taskbar entry.
  void Initialize();

  // Creates a form; the first one created becomes the main window.
  template <typename F>
  void CreateForm(F*& referencia) {
    auto form = std::make_unique<F>();
    referencia = form.get();
    Adota(std::move(form));
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main window and runs the message loop until Terminate.
  void Run();
  // The whole program: Initialize, the forms' creation, Run; 0 at the end.
  // An error while the forms are created goes to the error report, and the
  // result is then kSaidaComErro, with no window left.
  int Executa(const std::function<void()>& criaFormularios);
  static constexpr int kSaidaComErro = 1;
  // One message of the loop: the dialog navigation first, then the window.
  void ProcessaMensagem(MSG& mensagem);
  void Terminate();
  // Minimises the program to its taskbar entry; restoring the entry brings
  // the main window back.
  void Minimize();
  // Destroys every form (the end of Run does this too).
  void DestroyForms();

  // The program file's name, without its folder, cut before its first ".",
  // every character after the first in lower case.
  const std::wstring& Title() const { return title_; }
  HWND Handle() const { return handle_; }

  // Modal message box owned by the application, one OK button; result unused.
  int MessageBox(const std::wstring& texto, const std::wstring& titulo, UINT flags);
  // The plain message dialog: the application title, no icon, one OK button,
  // centred on the screen.
  void ShowMessage(const std::wstring& texto);
  // The error report: the error's message (with the full stop rule), the
  // application title, the error icon and one OK button.
  void ShowException(const std::exception& erro);

  // Runs an event handler; an error escaping it is reported and the program
  // goes on. Every click, close and tick goes through here.
  void Protege(const std::function<void()>& acao);
  template <typename... Args>
  void Dispatch(const TEvent<Args...>& evento, Args... args) {
    if (evento) Protege([&] { evento(args...); });
  }

  // Replaces the system message box (tests record and answer boxes). An
  // empty function puts the system's box back.
  using MessageBoxHook = std::function<int(const TCaixaMensagem&)>;
  void DefineMessageBoxHook(MessageBoxHook hook) { messageBoxHook_ = std::move(hook); }

 private:
  void Adota(std::unique_ptr<TForm> form);

  std::wstring title_;
  HWND handle_ = nullptr;
  TForm* mainForm_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
  MessageBoxHook messageBoxHook_;
};

extern TApplication* Application;

// The application title rule, for any program path.
std::wstring TituloDoPrograma(std::wstring_view caminho);

// The text of the error report: the message with "." appended when it is not
// empty and its last character's code is above that of ".".
std::wstring TextoDoErro(const std::exception& erro);

}  // namespace vcl
