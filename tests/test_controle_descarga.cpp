// The control API of a copy of the virtual terminal that the test loads
// and unloads (FreeLibrary): it serves while loaded, and its unloading
// stops the server, closes its port and removes its port files, so that
// nothing of the library runs once its code is gone; loaded again, it
// serves again. The library the test executable imports has no API (no
// KOVASIM_CONTROLE at its loading).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ArquivoDaPorta.h"
#include "Controle.h"
#include "Gravacoes.h"
#include "Processo.h"

namespace {

std::uint16_t EsperaPorta(const std::wstring& arquivo) {
  for (int tentativa = 0; tentativa < 3000; ++tentativa) {
    if (const auto porta = kova::controle::LePorta(arquivo)) return *porta;
    Sleep(10);  // the server's thread opens the port once the loading is over
  }
  return 0;
}

bool Existe(const std::wstring& arquivo) { return GetFileAttributesW(arquivo.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(ControleNaDescarga, FreeLibraryStopsTheServerAndRemovesItsPortFilesAndALoadingAgainServesAgain) {
  const std::wstring arquivo = teste::ArquivoTemporario(L"controle-porta");
  const std::wstring doProcesso = kova::controle::ArquivoDaPorta(GetCurrentProcessId());
  DeleteFileW(arquivo.c_str());
  EXPECT_FALSE(Existe(doProcesso)) << "the library loaded without the variable serves nothing";
  SetEnvironmentVariableW(kova::controle::kVariavelControle, L"0");
  SetEnvironmentVariableW(kova::controle::kVariavelArquivo, arquivo.c_str());
  const std::wstring copia = teste::PastaDosTestes() + L"descarga\\KOVACOPIA.DLL";

  for (int carga = 1; carga <= 2; ++carga) {
    SCOPED_TRACE(carga);
    const HMODULE biblioteca = LoadLibraryW(copia.c_str());
    ASSERT_NE(biblioteca, nullptr);
    const std::uint16_t porta = EsperaPorta(arquivo);
    ASSERT_NE(porta, 0);
    EXPECT_EQ(kova::controle::LePorta(doProcesso), porta);
    const auto abre = reinterpret_cast<int(__stdcall*)()>(
        reinterpret_cast<void*>(GetProcAddress(biblioteca, "Lumarq_KOVA_IniciaComunicacao")));
    ASSERT_NE(abre, nullptr);
    abre();
    const auto estado = teste::Pede(porta, "GET", "/v1/estado");
    ASSERT_EQ(estado.status, 200);
    EXPECT_EQ(estado.corpo["comunicacaoAberta"], true) << "the copy's own terminals";

    ASSERT_TRUE(FreeLibrary(biblioteca));
    EXPECT_FALSE(Existe(arquivo));
    EXPECT_FALSE(Existe(doProcesso));
    const auto depois = kova::cliente::Envia(porta, "GET", "/v1/versao", {}, {}, 5);
    EXPECT_EQ(depois.status, 0) << "nothing listens once the library is gone";
  }
  SetEnvironmentVariableW(kova::controle::kVariavelControle, nullptr);
  SetEnvironmentVariableW(kova::controle::kVariavelArquivo, nullptr);
}

}  // namespace
