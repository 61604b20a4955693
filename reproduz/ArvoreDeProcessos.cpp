// The program and every process it starts, as one job (see
// ArvoreDeProcessos.h).
#include "ArvoreDeProcessos.h"

#include "CodigoDeSaida.h"

namespace kova::reproduz {
namespace {

win::Arquivo AlcaOuNada(HANDLE alca) { return win::Arquivo(alca != nullptr ? alca : INVALID_HANDLE_VALUE); }

using Vivos = std::map<DWORD, win::Arquivo>;

// EnumWindows's visit: a top-level window of a running process of the tree
// (`vivos`) is asked to close.
BOOL CALLBACK FechaSeDaArvore(HWND janela, LPARAM vivos) {
  DWORD processo = 0;
  GetWindowThreadProcessId(janela, &processo);
  if (reinterpret_cast<const Vivos*>(vivos)->count(processo) != 0) PostMessageW(janela, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

ArvoreDeProcessos::ArvoreDeProcessos()
    : trabalho_(AlcaOuNada(CreateJobObjectW(nullptr, nullptr))),
      porta_(AlcaOuNada(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1))) {
  // Inherited by the program on Windows: no box waiting for a person when a
  // DLL is missing or a process crashes.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  if (!win::Aberto(trabalho_) || !win::Aberto(porta_)) return;
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT porta{trabalho_.get(), porta_.get()};
  SetInformationJobObject(trabalho_.get(), JobObjectAssociateCompletionPortInformation, &porta, sizeof porta);
  // Ended with KovaReproduz, whatever ends it; and the system's crash dialog
  // left out where the system honours the job's wish. Wine honours neither
  // this nor the inherited error mode: there the virtual terminal ends a
  // crashed program itself (ReproducaoNoProcesso.h).
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
  limites.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  SetInformationJobObject(trabalho_.get(), JobObjectExtendedLimitInformation, &limites, sizeof limites);
}

DWORD ArvoreDeProcessos::Inicia(const std::wstring& programa, std::wstring linhaDeComando) {
  if (!win::Aberto(trabalho_) || !win::Aberto(porta_)) return GetLastError();
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION processo{};
  // Suspended until it is in the job, so that nothing it starts escapes it.
  if (!CreateProcessW(programa.c_str(), linhaDeComando.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                      nullptr, &inicio, &processo))
    return GetLastError();
  const win::Arquivo fio(processo.hThread);
  processo_.reset(processo.hProcess);
  programa_ = processo.dwProcessId;
  if (!AssignProcessToJobObject(trabalho_.get(), processo.hProcess)) {
    const DWORD erro = GetLastError();
    TerminateProcess(processo.hProcess, 1);
    return erro;
  }
  ResumeThread(processo.hThread);
  return 0;
}

bool ArvoreDeProcessos::Espera(double segundos) {
  const ULONGLONG fim = GetTickCount64() + static_cast<ULONGLONG>(segundos * 1000);
  while (!terminou_) {
    const ULONGLONG agora = GetTickCount64();
    if (agora >= fim) return false;
    DWORD mensagem = 0;
    ULONG_PTR chave = 0;
    OVERLAPPED* dado = nullptr;
    if (!GetQueuedCompletionStatus(porta_.get(), &mensagem, &chave, &dado, static_cast<DWORD>(fim - agora)))
      continue;
    // The message's process id comes in place of the overlapped pointer.
    const auto id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(dado));
    switch (mensagem) {
      case JOB_OBJECT_MSG_NEW_PROCESS:
        vivos_.emplace(id, AlcaOuNada(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id)));
        break;
      case JOB_OBJECT_MSG_EXIT_PROCESS:
      case JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS: {
        const auto vivo = vivos_.find(id);
        if (vivo == vivos_.end()) break;
        DWORD codigo = 0;
        if (!falha_ && win::Aberto(vivo->second) && GetExitCodeProcess(vivo->second.get(), &codigo) && EFalha(codigo))
          falha_ = Falha{id, codigo};
        vivos_.erase(vivo);
        break;
      }
      case JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO:
        terminou_ = true;
        break;
      default:
        break;
    }
  }
  return true;
}

void ArvoreDeProcessos::FechaJanelas() const {
  EnumWindows(FechaSeDaArvore, reinterpret_cast<LPARAM>(&vivos_));
}

void ArvoreDeProcessos::Encerra() { TerminateJobObject(trabalho_.get(), 1); }

DWORD ArvoreDeProcessos::CodigoDoPrograma() const {
  DWORD codigo = STILL_ACTIVE;
  if (win::Aberto(processo_)) GetExitCodeProcess(processo_.get(), &codigo);
  return codigo;
}

}  // namespace kova::reproduz
