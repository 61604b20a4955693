// The program started as a process of its own, for tests that drive it from
// outside as an operator would: its windows, its exit code.
#pragma once

#include <windows.h>

#include <string>

#include "PastaDosTestes.h"

namespace teste {

// How long a test waits for the program to show a window or to end. Generous:
// a cold Wine start is slow, and the 32-bit build runs under an emulator here,
// where each process start takes a minute or more.
inline constexpr DWORD kEsperaProcesso = sizeof(void*) == 4 ? 600000 : 30000;

class Processo {
 public:
  // `argumentos`: the command line after the program's quoted path. The
  // process inherits this process's environment. `saida` and `erros`, when
  // named, are files made anew for its standard output and standard error.
  // `trabalho`, when given, is a job the process is put in before it runs.
  explicit Processo(const std::wstring& programa, const std::wstring& argumentos = L"",
                    const std::wstring& saida = L"", const std::wstring& erros = L"", HANDLE trabalho = nullptr);
  ~Processo();
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;

  bool Iniciou() const { return iniciou_; }
  DWORD Id() const { return info_.dwProcessId; }

  // A visible top-level window of the process with the given class, now.
  HWND Janela(const wchar_t* classe) const;
  // Waits for such a window while the process runs.
  HWND EsperaJanela(const wchar_t* classe);
  // The exit code, once the process has ended (STILL_ACTIVE if it did not).
  DWORD CodigoDeSaida();

 private:
  PROCESS_INFORMATION info_{};
  bool iniciou_ = false;
};

}  // namespace teste
