// The panel's dialogs answered from a test.
#include "Dialogos.h"

#include <gtest/gtest.h>

#include "ControlesPainel.h"
#include "LUMQSB32.h"
#include "Painel.h"
#include "SimControl.h"
#include "TextoJanela.h"

namespace teste {

// The variable is set before the library call, so that the call already runs with it in the
// environment.
HWND PainelNaThreadPropria() {
  SetEnvironmentVariableW(kova::painel::kVariavelAmbiente, L"1");
  Lumarq_KOVA_FechaComunicacao();
  return sim::PainelDoProcesso();
}

// Looks through the thread's top-level windows again and again until one matches or 10 s have
// passed; after that it returns nullptr, which callers have to check.
HWND EsperaDialogo(DWORD thread, HWND outro) {
  struct Busca {
    HWND outro;
    HWND achado;
  } busca{outro, nullptr};
  const ULONGLONG limite = GetTickCount64() + 10000;
  while (busca.achado == nullptr && GetTickCount64() < limite) {
    EnumThreadWindows(
        thread,
        [](HWND janela, LPARAM parametro) CALLBACK -> BOOL {
          auto& busca = *reinterpret_cast<Busca*>(parametro);
          wchar_t classe[16] = {};
          GetClassNameW(janela, classe, 16);
          // Message boxes and file dialogs share the class #32770, so the class alone cannot tell
          // a new box from the dialog already open under it: that is what `outro` excludes.
          if (janela != busca.outro && IsWindowVisible(janela) && std::wstring(classe) == L"#32770")
            busca.achado = janela;
          return busca.achado == nullptr;
        },
        reinterpret_cast<LPARAM>(&busca));
    // Rests 10 ms at most between two looks, less when something reaches this thread's queue.
    if (busca.achado == nullptr) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return busca.achado;
}

void EscolheNoDialogo(HWND dialogo, const std::wstring& caminho) {
  // The file dialog's name field, in its two forms.
  auto campoDoNome = [](HWND janela) {
    constexpr int kNomeExplorer = 0x47C;  // cmb13
    constexpr int kNomeAntigo = 0x480;    // edt1
    HWND nome = GetDlgItem(janela, kNomeExplorer);
    return nome != nullptr ? nome : GetDlgItem(janela, kNomeAntigo);
  };
  // On a loaded machine the dialog may show before its controls are all
  // made, or the box of an earlier step may still be closing on the same
  // thread: the file dialog of that thread is waited for by its name field.
  struct Busca {
    decltype(campoDoNome)& campo;
    HWND dialogo = nullptr;
    HWND nome = nullptr;
  } busca{campoDoNome};
  const DWORD thread = GetWindowThreadProcessId(dialogo, nullptr);
  const ULONGLONG limite = GetTickCount64() + 10000;
  // The given dialog is tried first. If the enumeration finds another window with the field,
  // `dialogo` moves to it and the next pass takes `nome` from there, so the field and the OK
  // button below belong to the same dialog.
  while ((busca.nome = campoDoNome(dialogo)) == nullptr && GetTickCount64() < limite) {
    EnumThreadWindows(
        thread,
        [](HWND janela, LPARAM parametro) CALLBACK -> BOOL {
          auto& busca = *reinterpret_cast<Busca*>(parametro);
          // A message box of the same thread has no such field, so it is passed over and the
          // enumeration goes on.
          if (IsWindowVisible(janela) && busca.campo(janela) != nullptr) busca.dialogo = janela;
          return busca.dialogo == nullptr;
        },
        reinterpret_cast<LPARAM>(&busca));
    if (busca.dialogo != nullptr) dialogo = busca.dialogo;
    else MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  HWND nome = busca.nome;
  // On failure this returns from EscolheNoDialogo only: nothing is typed or pressed, and the
  // caller carries on.
  ASSERT_NE(nome, nullptr);
  // Sent, not posted, so the name is in the field before the OK posted next can be handled.
  SendMessageW(nome, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caminho.c_str()));
  // Posted, so this returns before the dialog has acted on OK. A send would block for as long as a
  // box opened by that OK stayed up, and the test could not answer it.
  PostMessageW(dialogo, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialogo, IDOK)));
}

void EsperaFechar(HWND janela) {
  // The loop ends in the same way when the window is gone and when the time is up; a test that
  // needs to know has to ask IsWindow itself.
  for (const ULONGLONG limite = GetTickCount64() + 10000; IsWindow(janela) && GetTickCount64() < limite;)
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

void PainelDeFora::Clica(int id) const {
  // Posting matters: a handler that opens a modal dialog does not return until the dialog closes,
  // and AbreDialogo must be free to look for it meanwhile.
  PostMessageW(janela_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(janela_, id)));
}

void PainelDeFora::Espera() const {
  DWORD_PTR resposta = 0;
  // WM_NULL does nothing in itself; only the wait for its answer counts. The result is not looked
  // at, so after 10 s the test goes on all the same.
  SendMessageTimeoutW(janela_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &resposta);
}

std::wstring PainelDeFora::Texto(int id) const {
  // Sending the timer message by hand runs the panel's handler for it before the text is read,
  // with no wait for the real timer to fire.
  SendMessageW(janela_, WM_TIMER, kova::painel::kAtualiza, 0);
  return win::TextoDaJanela(GetDlgItem(janela_, id));
}

HWND PainelDeFora::AbreDialogo(int id) const {
  Clica(id);
  // No window is excluded here, so a dialog already visible on the panel's thread would be taken
  // for the new one.
  return EsperaDialogo(thread_);
}

HWND PainelDeFora::Escolhe(int id, const std::wstring& caminho) const {
  const HWND dialogo = AbreDialogo(id);
  if (dialogo != nullptr) EscolheNoDialogo(dialogo, caminho);
  return dialogo;
}

HWND PainelDeFora::Caixa(HWND dialogo, HWND tambemNao) const {
  for (const ULONGLONG limite = GetTickCount64() + 10000; GetTickCount64() < limite;) {
    const HWND caixa = EsperaDialogo(thread_, dialogo);
    // EsperaDialogo can leave out only one window, so the second is sifted out here and the search
    // repeated.
    if (caixa != nullptr && caixa != tambemNao) return caixa;
  }
  return nullptr;
}

void PainelDeFora::FechaCaixa(HWND caixa) const {
  PostMessageW(caixa, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  Espera();
}

std::wstring TextoDaCaixa(HWND caixa) {
  wchar_t texto[2048] = {};
  // 0xFFFF is the id of a message box's text control. Text beyond 2047 characters is cut, and a
  // box without that control gives an empty string.
  GetDlgItemTextW(caixa, 0xFFFF, texto, 2048);
  return texto;
}

}  // namespace teste
