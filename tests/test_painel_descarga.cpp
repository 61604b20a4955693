// The panel and the library's unloading: a copy of the library freed while
// its panel lives, on a thread of its own or on the program's.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "ControlesPainel.h"
#include "LUMQSB32.h"
#include "Painel.h"
#include "PainelDoTeste.h"
#include "PastaDosTestes.h"
#include "SimControl.h"
#include "TextoJanela.h"
#include "FuncaoDoModulo.h"

namespace {

namespace painel = kova::painel;
using teste::PainelPedidoNoAmbiente;

// The copy of the library named `nome` beside the test executable.
std::wstring Copia(const wchar_t* nome) { return teste::PastaDosTestes() + L"descarga\\" + nome; }


// A program that loads the library, uses it from a thread without windows
// and frees it: FreeLibrary returns at once, and the panel's thread, which
// holds the library, goes on serving its panel. Once the panel is closed
// (KovaSim_FechaPainel, or by the operator), its thread ends and the
// library goes; it can be loaded again.
TEST_F(PainelPedidoNoAmbiente, FreeLibraryLeavesThePanelOfItsOwnThreadServingUntilItClosesThenTheLibraryGoes) {
  SetEnvironmentVariableW(painel::kVariavelAmbiente, L"1");
  const std::wstring copia = Copia(L"KOVACOPIA.DLL");
  const std::function<void(HWND)> fecham[] = {
      [&copia](HWND) {
        // The program's own reference for the call.
        const HMODULE biblioteca = LoadLibraryW(copia.c_str());
        win::FuncaoDoModulo<void(__stdcall*)()>(biblioteca, "KovaSim_FechaPainel")();
        FreeLibrary(biblioteca);
      },
      [](HWND janela) { SendMessageW(janela, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (std::size_t i = 0; i < std::size(fecham); ++i) {
    SCOPED_TRACE("way " + std::to_string(i));
    ASSERT_EQ(GetModuleHandleW(copia.c_str()), nullptr);
    const HMODULE biblioteca = LoadLibraryW(copia.c_str());
    ASSERT_NE(biblioteca, nullptr);
    EXPECT_EQ(win::FuncaoDoModulo<decltype(&Lumarq_KOVA_IniciaComunicacao)>(biblioteca, "Lumarq_KOVA_IniciaComunicacao")(), 1);

    const HWND janela = sim::PainelDoProcesso();
    ASSERT_NE(janela, nullptr);
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(janela, nullptr));
    ASSERT_NE(thread, nullptr);
    const ULONGLONG antes = GetTickCount64();
    EXPECT_TRUE(FreeLibrary(biblioteca));
    EXPECT_LT(GetTickCount64() - antes, 100u) << "FreeLibrary waits for no thread";
    EXPECT_NE(GetModuleHandleW(copia.c_str()), nullptr) << "the panel's thread holds the library";
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SendMessageW(janela, WM_TIMER, painel::kAtualiza, 0);
    EXPECT_EQ(win::TextoDaJanela(GetDlgItem(janela, painel::kComunicacao)), L"Comunicação: aberta") << "it serves on";

    fecham[i](janela);
    if (i == 0) {
      EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "KovaSim_FechaPainel returns after its end";
    }
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "the panel's thread ends with its panel";
    EXPECT_EQ(GetModuleHandleW(copia.c_str()), nullptr) << "and the library with it";
    EXPECT_FALSE(IsWindow(janela));
    CloseHandle(thread);
  }
}

// A panel on the program's own thread, and the library freed from another
// thread, as a runtime that frees libraries from a worker does: the panel's
// window procedures, its message hook and its timers go on running from the
// program's message loop, so the library stays loaded, and that loop goes
// on safely. Its own copy of the library, which stays in this process.
TEST_F(PainelPedidoNoAmbiente, FreeLibraryFromAnotherThreadLeavesAPanelOfTheProgramsThreadWorking) {
  const std::wstring copia = Copia(L"KOVAPRESA.DLL");
  const HMODULE biblioteca = LoadLibraryW(copia.c_str());
  ASSERT_NE(biblioteca, nullptr);
  const HWND janela = win::FuncaoDoModulo<HWND(__stdcall*)()>(biblioteca, "KovaSim_MostraPainel")();
  ASSERT_NE(janela, nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(janela, nullptr), GetCurrentThreadId());

  BOOL liberada = FALSE;
  std::thread([&] { liberada = FreeLibrary(biblioteca); }).join();
  EXPECT_TRUE(liberada);
  ASSERT_EQ(GetModuleHandleW(copia.c_str()), biblioteca) << "kept loaded while its panel lives on this thread";

  // The program's loop, a second long: the panel's timers tick, and its
  // hook sees every message taken.
  PostMessageW(GetDlgItem(janela, painel::kTecla + '5'), WM_KEYDOWN, VK_TAB, 0);
  for (const ULONGLONG limite = GetTickCount64() + 1000; GetTickCount64() < limite;) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG mensagem;
    while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&mensagem);
      DispatchMessageW(&mensagem);
    }
  }
  ASSERT_TRUE(IsWindow(janela));
  SendMessageW(janela, WM_COMMAND, MAKEWPARAM(painel::kTecla + '5', BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(janela, painel::kTecla + '5')));
  EXPECT_EQ(win::FuncaoDoModulo<int(__stdcall*)(int)>(biblioteca, "KovaSim_Pendentes")(0), 1) << "its keys still reach its terminal";
  win::FuncaoDoModulo<void(__stdcall*)()>(biblioteca, "KovaSim_FechaPainel")();
  EXPECT_FALSE(IsWindow(janela));
}

}  // namespace
