// The shared helpers that read paths from the system: the system folder
// whatever its length, nothing loaded when it cannot be read, and a module's
// path read whole when it is longer than MAX_PATH; a DLL file's exports
// read without running it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "BibliotecaDoSistema.h"
#include "CaminhoDoModulo.h"
#include "ExportaFuncao.h"

namespace {

// Stand-ins for GetSystemDirectoryW, with its contract.
UINT WINAPI PastaQueFalha(LPWSTR, UINT) {
  SetLastError(ERROR_ACCESS_DENIED);
  return 0;
}

const std::wstring& PastaLonga() {
  static const std::wstring pasta = L"C:\\" + std::wstring(400, L'p');
  return pasta;
}
UINT WINAPI PastaQueNaoCabe(LPWSTR destino, UINT tamanho) {
  if (tamanho <= PastaLonga().size()) return static_cast<UINT>(PastaLonga().size() + 1);
  PastaLonga().copy(destino, PastaLonga().size());
  destino[PastaLonga().size()] = L'\0';
  return static_cast<UINT>(PastaLonga().size());
}

TEST(PastaDoSistema, IsReadWholeOrNotAtAll) {
  EXPECT_EQ(win::PastaDoSistema(&PastaQueNaoCabe), PastaLonga());
  EXPECT_EQ(win::PastaDoSistema(&PastaQueFalha), L"");
  wchar_t sistema[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(sistema, MAX_PATH), 0u);
  EXPECT_EQ(win::PastaDoSistema(), sistema);
}

// A system DLL that this program has not loaded.
constexpr wchar_t kDllAusente[] = L"version.dll";

TEST(BibliotecaDoSistema, LoadsNothingWithoutTheSystemFolderAndFromItOtherwise) {
  ASSERT_EQ(GetModuleHandleW(kDllAusente), nullptr);
  EXPECT_EQ(win::BibliotecaDoSistema(kDllAusente, &PastaQueFalha), nullptr);
  EXPECT_EQ(GetModuleHandleW(kDllAusente), nullptr) << "nothing was loaded from anywhere";

  const HMODULE carregada = win::BibliotecaDoSistema(kDllAusente);
  ASSERT_NE(carregada, nullptr);
  EXPECT_EQ(_wcsicmp(win::CaminhoDoModulo(carregada).c_str(), (win::PastaDoSistema() + L"\\" + kDllAusente).c_str()),
            0);
}

// A copy of the virtual terminal, loaded from a folder whose path is far
// longer than MAX_PATH.
TEST(CaminhoDoModulo, IsReadWholeBeyondMaxPath) {
  wchar_t temporaria[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temporaria), 0u);
  std::wstring pasta = std::wstring(temporaria) + L"kova-caminho-" + std::to_wstring(GetCurrentProcessId());
  std::vector<std::wstring> pastas;
  for (;;) {
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + pasta).c_str(), nullptr)) << GetLastError();
    pastas.push_back(pasta);
    if (pasta.size() > 2 * MAX_PATH) break;
    pasta += L"\\" + std::wstring(60, L'c');
  }
  const std::wstring copia = pasta + L"\\KOVALONGA.DLL";
  // The virtual terminal beside this program, wherever the test runs from.
  std::wstring original = win::CaminhoDoModulo(nullptr);
  original = original.substr(0, original.find_last_of(L'\\') + 1) + L"LUMQSB32.DLL";
  ASSERT_TRUE(CopyFileW(original.c_str(), (L"\\\\?\\" + copia).c_str(), FALSE)) << GetLastError();

  const HMODULE modulo = LoadLibraryW(copia.c_str());
  ASSERT_NE(modulo, nullptr) << GetLastError();
  EXPECT_EQ(win::CaminhoDoModulo(modulo), copia);
  FreeLibrary(modulo);

  DeleteFileW((L"\\\\?\\" + copia).c_str());
  for (auto it = pastas.rbegin(); it != pastas.rend(); ++it) RemoveDirectoryW((L"\\\\?\\" + *it).c_str());
}

// The export table read from the file: the virtual terminal exports its
// control functions, the recorder only the device's, a program nothing; a
// file that is not a DLL, or none, exports nothing; a name is matched whole.
TEST(ExportaFuncao, ReadsTheNamesFromTheFileAlone) {
  std::wstring pasta = win::CaminhoDoModulo(nullptr);
  pasta = pasta.substr(0, pasta.find_last_of(L'\\') + 1);
  wchar_t temporaria[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temporaria), 0u);
  const std::wstring texto = std::wstring(temporaria) + L"kova-exporta-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE arquivo = CreateFileW(texto.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(arquivo, INVALID_HANDLE_VALUE);
  DWORD escritos = 0;
  WriteFile(arquivo, "MZ nada", 7, &escritos, nullptr);
  CloseHandle(arquivo);

  struct Caso {
    std::wstring arquivo;
    const char* nome;
    bool exporta;
  };
  const Caso casos[] = {
      {pasta + L"LUMQSB32.DLL", "KovaSim_Reproduz", true},
      {pasta + L"LUMQSB32.DLL", "Lumarq_KOVA_LerBuffer", true},
      {pasta + L"LUMQSB32.DLL", "KovaSim_Reproduzir", false},
      {pasta + L"LUMQSB32.DLL", "KovaSim_Repro", false},
      {pasta + L"gravador\\LUMQSB32.DLL", "Lumarq_KOVA_LerBuffer", true},
      {pasta + L"gravador\\LUMQSB32.DLL", "KovaSim_Reproduz", false},
      {win::CaminhoDoModulo(nullptr), "KovaSim_Reproduz", false},
      {texto, "KovaSim_Reproduz", false},
      {pasta + L"NENHUMA.DLL", "KovaSim_Reproduz", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::PrintToString(caso.arquivo) + " " + caso.nome);
    EXPECT_EQ(win::ExportaFuncao(caso.arquivo, caso.nome), caso.exporta);
  }
  EXPECT_EQ(GetModuleHandleW((pasta + L"gravador\\LUMQSB32.DLL").c_str()), nullptr) << "nothing stays loaded";
  DeleteFileW(texto.c_str());
}

}  // namespace
