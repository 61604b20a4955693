// The program as a process of its own: it starts beside the device library,
// ends with exit code 0 when its window closes, and refuses to start without
// the library or with one that lacks a function.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "JanelaDoProcesso.h"
#include "TextoJanela.h"

namespace {

constexpr DWORD kEspera = 30000;  // generous: a cold Wine start is slow

std::wstring PastaDosTestes() {
  wchar_t caminho[MAX_PATH];
  GetModuleFileNameW(nullptr, caminho, MAX_PATH);
  std::wstring pasta(caminho);
  return pasta.substr(0, pasta.rfind(L'\\') + 1);
}

class Processo {
 public:
  explicit Processo(const std::wstring& programa) {
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    std::wstring linha = L"\"" + programa + L"\"";
    iniciou_ = CreateProcessW(programa.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
                              &info_) != 0;
  }
  ~Processo() {
    if (!iniciou_) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 1);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;

  bool Iniciou() const { return iniciou_; }

  // A visible top-level window of the process with the given class, now.
  HWND Janela(const wchar_t* classe) const { return JanelaVisivelDoProcesso(info_.dwProcessId, classe); }

  // Waits for such a window while the process runs.
  HWND EsperaJanela(const wchar_t* classe) {
    for (DWORD passado = 0; passado < kEspera; passado += 50) {
      if (HWND achada = Janela(classe)) return achada;
      if (WaitForSingleObject(info_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  // The exit code, once the process has ended (STILL_ACTIVE if it did not).
  DWORD CodigoDeSaida() {
    WaitForSingleObject(info_.hProcess, kEspera);
    DWORD codigo = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &codigo);
    return codigo;
  }

 private:
  PROCESS_INFORMATION info_{};
  bool iniciou_ = false;
};

using win::TextoDaJanela;

}  // namespace

TEST(Programa, StartsBesideTheLibraryAndEndsWithZeroWhenClosed) {
  Processo programa(PastaDosTestes() + L"KovaBasico.exe");
  ASSERT_TRUE(programa.Iniciou());
  HWND janela = programa.EsperaJanela(L"TfrmPrincipal");
  ASSERT_NE(janela, nullptr);
  EXPECT_EQ(TextoDaJanela(janela), L"Exemplo de uso do micro-terminal KOVA Básico Lumarq");
  PostMessageW(janela, WM_CLOSE, 0, 0);
  EXPECT_EQ(programa.CodigoDeSaida(), 0u);
}

TEST(Programa, DoesNotStartWithoutTheDeviceLibrary) {
  Processo programa(PastaDosTestes() + L"semdll\\KovaBasico.exe");
  if (programa.Iniciou()) {
    EXPECT_EQ(programa.CodigoDeSaida(), 0xC0000135u);  // the loader's "DLL not found"
  } else {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  }
}

TEST(Programa, RefusesALibraryThatLacksAFunctionBeforeAnyWindow) {
  Processo programa(PastaDosTestes() + L"incompleta\\KovaBasico.exe");
  ASSERT_TRUE(programa.Iniciou());
  HWND caixa = programa.EsperaJanela(L"#32770");
  ASSERT_NE(caixa, nullptr) << "the refusal is said in a box";
  EXPECT_EQ(programa.Janela(L"TfrmPrincipal"), nullptr);
  HWND texto = GetDlgItem(caixa, 0xFFFF);
  EXPECT_NE(TextoDaJanela(texto).find(L"Lumarq_KOVA_LerBuffer"), std::wstring::npos) << TextoDaJanela(texto);
  PostMessageW(caixa, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(programa.CodigoDeSaida(), 0xC0000139u);  // the loader's "entry point not found"
}
