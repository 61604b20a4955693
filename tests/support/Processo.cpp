// The program started as a process of its own (see Processo.h).
#include "Processo.h"

#include "JanelaDoProcesso.h"

namespace teste {

std::wstring PastaDosTestes() {
  wchar_t caminho[MAX_PATH];
  GetModuleFileNameW(nullptr, caminho, MAX_PATH);
  std::wstring pasta(caminho);
  return pasta.substr(0, pasta.rfind(L'\\') + 1);
}

Processo::Processo(const std::wstring& programa, const std::wstring& argumentos) {
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  std::wstring linha = L"\"" + programa + L"\"";
  if (!argumentos.empty()) linha += L" " + argumentos;
  iniciou_ = CreateProcessW(programa.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
                            &info_) != 0;
}

Processo::~Processo() {
  if (!iniciou_) return;
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 1);
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

HWND Processo::Janela(const wchar_t* classe) const { return JanelaVisivelDoProcesso(info_.dwProcessId, classe); }

HWND Processo::EsperaJanela(const wchar_t* classe) {
  for (DWORD passado = 0; passado < kEsperaProcesso; passado += 50) {
    if (HWND achada = Janela(classe)) return achada;
    if (WaitForSingleObject(info_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

DWORD Processo::CodigoDeSaida() {
  WaitForSingleObject(info_.hProcess, kEsperaProcesso);
  DWORD codigo = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &codigo);
  return codigo;
}

}  // namespace teste
