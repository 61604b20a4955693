// A program that loads the device library itself, as some do: the recorder
// beside it (LUMQSB32.DLL), in front of the real library (the virtual
// terminal as LUMQSB32.original.dll). Twice it loads the recorder, calls
// through it (ending idle, a run in progress) and frees it. After each
// unload the real library must be gone and the recording closed, whatever
// its name (anyone may open it with no sharing at all). Exit code: 0 when so;
// 1 when the real library stayed loaded; 2 when a recording stayed open;
// 3 when the recorder could not be loaded.
#include <windows.h>

#include <string>

#include "LUMQSB32.h"
#include "FuncaoDoModulo.h"

namespace {


// Whether every recording beside the program can be opened with no sharing.
bool GravacoesFechadas(const std::wstring& pasta) {
  WIN32_FIND_DATAW dados;
  const HANDLE busca = FindFirstFileW((pasta + L"RecarregaGravador-*.gravacao.txt").c_str(), &dados);
  if (busca == INVALID_HANDLE_VALUE) return true;
  bool fechadas = true;
  do {
    const HANDLE arquivo = CreateFileW((pasta + dados.cFileName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) fechadas = false;
    else CloseHandle(arquivo);
  } while (FindNextFileW(busca, &dados));
  FindClose(busca);
  return fechadas;
}

}  // namespace

int main() {
  wchar_t caminho[MAX_PATH];
  std::wstring pasta(caminho, GetModuleFileNameW(nullptr, caminho, MAX_PATH));
  pasta.resize(pasta.rfind(L'\\') + 1);
  for (int carga = 1; carga <= 2; ++carga) {
    const HMODULE gravador = LoadLibraryW((pasta + L"LUMQSB32.DLL").c_str());
    if (gravador == nullptr) return 3;
    win::FuncaoDoModulo<decltype(&Lumarq_KOVA_IniciaComunicacao)>(gravador, "Lumarq_KOVA_IniciaComunicacao")();
    win::FuncaoDoModulo<decltype(&Lumarq_KOVA_LimpaDisplay)>(gravador, "Lumarq_KOVA_LimpaDisplay")(carga);
    const auto ler = win::FuncaoDoModulo<decltype(&Lumarq_KOVA_LerBuffer)>(gravador, "Lumarq_KOVA_LerBuffer");
    for (int i = 0; i < 3; ++i) ler(carga);
    FreeLibrary(gravador);
    if (GetModuleHandleW(L"LUMQSB32.original.dll") != nullptr) return 1;
    if (!GravacoesFechadas(pasta)) return 2;
  }
  return 0;
}
