// The control API of a copy of the virtual terminal that the test loads
// and frees (FreeLibrary). The server's thread keeps the library loaded:
// FreeLibrary returns at once, waiting for no thread, and the API serves
// on until KovaSim_EncerraControle tells it to stop; its thread then closes
// the port, removes the port's files and ends, and the library is unloaded
// once the program has freed it too, in either order. Loaded again, it
// serves again. The library the test executable imports has no API (no
// KOVASIM_CONTROLE at its loading). And an unloading while the network's
// lock is held by a thread that was ended in a call: it does not wait.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ArquivoDaPorta.h"
#include "Controle.h"
#include "Gravacoes.h"
#include "Processo.h"
#include "FuncaoDoModulo.h"

namespace {

// Until the library at `caminho` is no longer loaded in this process (ten
// seconds at most): its last reference may be a thread's, let go as the
// thread ends.
bool EsperaDescarga(const std::wstring& caminho) {
  for (int tentativa = 0; tentativa < 1000; ++tentativa) {
    if (GetModuleHandleW(caminho.c_str()) == nullptr) return true;
    Sleep(10);
  }
  return false;
}

bool Existe(const std::wstring& arquivo) { return GetFileAttributesW(arquivo.c_str()) != INVALID_FILE_ATTRIBUTES; }


class ControleNaDescarga : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteFileW(arquivo_.c_str());
    EXPECT_FALSE(Existe(doProcesso_)) << "the library loaded without the variable serves nothing";
    SetEnvironmentVariableW(kova::controle::kVariavelControle, L"0");
    SetEnvironmentVariableW(kova::controle::kVariavelArquivo, arquivo_.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(kova::controle::kVariavelControle, nullptr);
    SetEnvironmentVariableW(kova::controle::kVariavelArquivo, nullptr);
  }

  // After the library is gone: no port file left, nothing listens.
  void EsperaOFim(std::uint16_t porta) const {
    ASSERT_TRUE(EsperaDescarga(copia_)) << "unloaded once the server's thread has ended";
    EXPECT_FALSE(Existe(arquivo_));
    EXPECT_FALSE(Existe(doProcesso_));
    if (porta != 0) {
      const auto depois = kova::cliente::Envia(porta, "GET", "/v1/versao", {}, {}, 5);
      EXPECT_EQ(depois.status, 0) << "nothing listens once the library is gone";
    }
  }

  const std::wstring arquivo_ = teste::ArquivoTemporario(L"controle-porta");
  const std::wstring doProcesso_ = kova::controle::ArquivoDaPorta(GetCurrentProcessId());
  const std::wstring copia_ = teste::PastaDosTestes() + L"descarga\\KOVACOPIA.DLL";
};

// FreeLibrary right after LoadLibrary, or later while the API serves, or
// after it was told to stop: each returns at once, and the library goes
// once both the program and the server's thread have let it go. A load
// after each serves again.
TEST_F(ControleNaDescarga, FreeLibraryReturnsAtOnceAndTheLibraryServesUntilKovaSimEncerraControle) {
  enum class Ordem { LiberaLogoAposCarregar, LiberaEnquantoServe, EncerraAntesDeLiberar };
  const Ordem ordens[] = {Ordem::LiberaLogoAposCarregar, Ordem::LiberaEnquantoServe, Ordem::EncerraAntesDeLiberar};
  for (const Ordem ordem : ordens) {
    SCOPED_TRACE(static_cast<int>(ordem));
    ASSERT_EQ(GetModuleHandleW(copia_.c_str()), nullptr);
    HMODULE biblioteca = LoadLibraryW(copia_.c_str());
    ASSERT_NE(biblioteca, nullptr);
    const auto libera = [&] {
      const ULONGLONG antes = GetTickCount64();
      EXPECT_TRUE(FreeLibrary(biblioteca));
      EXPECT_LT(GetTickCount64() - antes, 100u) << "FreeLibrary waits for no thread";
      biblioteca = nullptr;
    };
    if (ordem == Ordem::LiberaLogoAposCarregar) libera();

    const std::uint16_t porta = teste::PortaNoArquivo(arquivo_);
    ASSERT_NE(porta, 0);
    EXPECT_EQ(kova::controle::LePorta(doProcesso_), porta);
    const HMODULE carregada = GetModuleHandleW(copia_.c_str());
    ASSERT_NE(carregada, nullptr) << "the server's thread keeps the library loaded";
    EXPECT_EQ(win::FuncaoDoModulo<int(__stdcall*)()>(carregada, "Lumarq_KOVA_IniciaComunicacao")(), 1);
    if (ordem == Ordem::LiberaEnquantoServe) libera();
    const auto estado = teste::Pede(porta, "GET", "/v1/estado");
    ASSERT_EQ(estado.status, 200) << "it serves while its thread holds it";
    EXPECT_EQ(estado.corpo["comunicacaoAberta"], true) << "the copy's own terminals";

    const auto encerra = win::FuncaoDoModulo<void(__stdcall*)()>(carregada, "KovaSim_EncerraControle");
    ASSERT_NE(encerra, nullptr);
    encerra();
    if (ordem == Ordem::EncerraAntesDeLiberar) {
      for (int tentativa = 0; tentativa < 1000 && Existe(arquivo_); ++tentativa) Sleep(10);
      EXPECT_FALSE(Existe(arquivo_)) << "the server's thread removes its files as it ends";
      EXPECT_EQ(win::FuncaoDoModulo<int(__stdcall*)()>(carregada, "Lumarq_KOVA_FechaComunicacao")(), 1)
          << "the library goes on answering the program";
      libera();
    }
    EsperaOFim(porta);
  }
}

// Told to stop before the server listens: its thread ends all the same,
// leaving no file behind.
TEST_F(ControleNaDescarga, KovaSimEncerraControleRightAfterTheLoadingEndsTheServerBeforeOrAfterItListens) {
  for (int carga = 1; carga <= 2; ++carga) {
    SCOPED_TRACE(carga);
    const HMODULE biblioteca = LoadLibraryW(copia_.c_str());
    ASSERT_NE(biblioteca, nullptr);
    win::FuncaoDoModulo<void(__stdcall*)()>(biblioteca, "KovaSim_EncerraControle")();
    EXPECT_TRUE(FreeLibrary(biblioteca));
    EsperaOFim(0);
  }
}

// A thread ended (TerminateThread) inside a call of the library, the
// network's lock held: FreeLibrary does not wait for that lock, which no
// one will let go, and the library goes.
using Chamada = int(__stdcall*)(int);
DWORD WINAPI ChamaLerBuffer(void* funcao) { return static_cast<DWORD>(reinterpret_cast<Chamada>(funcao)(0)); }

ULONGLONG TempoDeCpu(HANDLE thread) {
  FILETIME criada{}, saiu{}, sistema{}, usuario{};
  GetThreadTimes(thread, &criada, &saiu, &sistema, &usuario);
  return (ULARGE_INTEGER{{usuario.dwLowDateTime, usuario.dwHighDateTime}}.QuadPart +
          ULARGE_INTEGER{{sistema.dwLowDateTime, sistema.dwHighDateTime}}.QuadPart) /
         10000;  // ms
}

TEST(DescargaComATravaPresa, FreeLibraryDoesNotWaitForTheLockOfAThreadEndedInACall) {
  const std::wstring copia = teste::PastaDosTestes() + L"descarga\\KOVACOPIA.DLL";
  ASSERT_EQ(GetModuleHandleW(copia.c_str()), nullptr);
  const HMODULE biblioteca = LoadLibraryW(copia.c_str());
  ASSERT_NE(biblioteca, nullptr);
  // Each call spends its cost, a minute here, busy under the lock.
  win::FuncaoDoModulo<void(__stdcall*)(int)>(biblioteca, "KovaSim_DefineCustoChamada")(60'000'000);
  const HANDLE thread = CreateThread(nullptr, 0, &ChamaLerBuffer,
                                     reinterpret_cast<void*>(win::FuncaoDoModulo<Chamada>(biblioteca, "Lumarq_KOVA_LerBuffer")), 0,
                                     nullptr);
  ASSERT_NE(thread, nullptr);
  // Once it has spent a fifth of a second busy, it is spending the cost.
  for (int tentativa = 0; tentativa < 1000 && TempoDeCpu(thread) < 200; ++tentativa) Sleep(10);
  ASSERT_GE(TempoDeCpu(thread), 200u);
  TerminateThread(thread, 0);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);

  const ULONGLONG antes = GetTickCount64();
  EXPECT_TRUE(FreeLibrary(biblioteca));
  EXPECT_LT(GetTickCount64() - antes, 1000u) << "the unloading only tries the lock";
  EXPECT_EQ(GetModuleHandleW(copia.c_str()), nullptr);
}

}  // namespace
