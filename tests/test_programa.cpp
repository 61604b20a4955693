// The program as a process of its own: it starts beside the device library,
// ends with exit code 0 when its window closes, and refuses to start without
// the library or with one that lacks a function.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Processo.h"
#include "TextoJanela.h"

using teste::PastaDosTestes;
using teste::Processo;
using win::TextoDaJanela;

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
