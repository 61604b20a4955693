// The panel's dialogs answered from a test.
#include "Dialogos.h"

#include <gtest/gtest.h>

#include "LUMQSB32.h"
#include "Painel.h"
#include "SimControl.h"

namespace teste {

HWND PainelNaThreadPropria() {
  SetEnvironmentVariableW(kova::painel::kVariavelAmbiente, L"1");
  Lumarq_KOVA_FechaComunicacao();
  return sim::PainelDoProcesso();
}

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
          if (janela != busca.outro && IsWindowVisible(janela) && std::wstring(classe) == L"#32770")
            busca.achado = janela;
          return busca.achado == nullptr;
        },
        reinterpret_cast<LPARAM>(&busca));
    if (busca.achado == nullptr) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return busca.achado;
}

void EscolheNoDialogo(HWND dialogo, const std::wstring& caminho) {
  constexpr int kNomeExplorer = 0x47C;  // cmb13
  constexpr int kNomeAntigo = 0x480;    // edt1
  HWND nome = GetDlgItem(dialogo, kNomeExplorer);
  if (nome == nullptr) nome = GetDlgItem(dialogo, kNomeAntigo);
  ASSERT_NE(nome, nullptr);
  SendMessageW(nome, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caminho.c_str()));
  PostMessageW(dialogo, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialogo, IDOK)));
}

}  // namespace teste
