// The program started as a process of its own (see Processo.h).
#include "Processo.h"

#include "Arquivo.h"
#include "JanelaDoProcesso.h"

namespace teste {

namespace {

// A file made anew that a started process can write into; none when the
// name is empty.
win::Arquivo ArquivoHerdado(const std::wstring& caminho) {
  if (caminho.empty()) return win::Arquivo(INVALID_HANDLE_VALUE);
  SECURITY_ATTRIBUTES herdado{sizeof herdado, nullptr, TRUE};
  return win::Arquivo(CreateFileW(caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &herdado,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

Processo::Processo(const std::wstring& programa, const std::wstring& argumentos, const std::wstring& saida,
                   const std::wstring& erros, HANDLE trabalho) {
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  const win::Arquivo paraSaida = ArquivoHerdado(saida);
  const win::Arquivo paraErros = ArquivoHerdado(erros);
  const bool redirige = !saida.empty() || !erros.empty();
  if (redirige) {
    inicio.dwFlags = STARTF_USESTDHANDLES;
    inicio.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    inicio.hStdOutput = win::Aberto(paraSaida) ? paraSaida.get() : GetStdHandle(STD_OUTPUT_HANDLE);
    inicio.hStdError = win::Aberto(paraErros) ? paraErros.get() : GetStdHandle(STD_ERROR_HANDLE);
  }
  std::wstring linha = L"\"" + programa + L"\"";
  if (!argumentos.empty()) linha += L" " + argumentos;
  const DWORD suspenso = trabalho != nullptr ? CREATE_SUSPENDED : 0;
  iniciou_ = CreateProcessW(programa.c_str(), linha.data(), nullptr, nullptr, redirige, suspenso, nullptr, nullptr,
                            &inicio, &info_) != 0;
  if (!iniciou_ || trabalho == nullptr) return;
  if (AssignProcessToJobObject(trabalho, info_.hProcess)) {
    ResumeThread(info_.hThread);
    return;
  }
  TerminateProcess(info_.hProcess, 1);
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
  iniciou_ = false;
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
