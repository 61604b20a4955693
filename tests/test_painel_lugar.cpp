// The panel's place as the operator leaves it, kept for the next run of the
// same program. Its own executable: the place is kept per program, so no
// other test's panel reads what this one leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "SimControl.h"

namespace {

constexpr wchar_t kChave[] = L"Software\\KovaSim\\Painel\\test_painel_lugar.exe";

RECT Retangulo(HWND janela) {
  RECT retangulo{};
  GetWindowRect(janela, &retangulo);
  return retangulo;
}

// The operator drags the panel to `left`, `top` and lets it go.
void Arrasta(HWND painel, LONG left, LONG top) {
  SetWindowPos(painel, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(painel, WM_EXITSIZEMOVE, 0, 0);
}

TEST(LugarDoPainel, ComesBackWhereTheOperatorLeftItIfStillOnScreen) {
  RegDeleteTreeW(HKEY_CURRENT_USER, kChave);
  ASSERT_NE(LoadLibraryW(L"LUMQSB32.DLL"), nullptr);  // nothing here calls the library itself
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  HWND programa = CreateWindowExW(0, L"Static", L"Programa", WS_OVERLAPPEDWINDOW | WS_VISIBLE, area.left + 40,
                                  area.top + 40, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const RECT aoLado = Retangulo(sim::MostraPainel());
  EXPECT_GE(aoLado.left, Retangulo(programa).right) << "nothing remembered: beside the program's window";

  Arrasta(sim::MostraPainel(), area.left + 30, area.top + 10);
  sim::FechaPainel();
  const RECT lembrado = Retangulo(sim::MostraPainel());
  EXPECT_EQ(lembrado.left, area.left + 30);
  EXPECT_EQ(lembrado.top, area.top + 10);

  // A place off every screen (a screen since removed) is not used.
  Arrasta(sim::MostraPainel(), area.right + 4000, area.top + 10);
  sim::FechaPainel();
  EXPECT_EQ(Retangulo(sim::MostraPainel()).left, aoLado.left);

  sim::FechaPainel();
  DestroyWindow(programa);
  RegDeleteTreeW(HKEY_CURRENT_USER, kChave);
}

}  // namespace
