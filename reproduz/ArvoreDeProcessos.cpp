// The program and every process it starts, as one job (see
// ArvoreDeProcessos.h).
#include "ArvoreDeProcessos.h"

#include <tlhelp32.h>

#include <algorithm>
#include <string_view>

#include "Ambiente.h"
#include "CodigoDeSaida.h"

namespace kova::reproduz {
namespace {

win::Arquivo AlcaOuNada(HANDLE alca) { return win::Arquivo(alca != nullptr ? alca : INVALID_HANDLE_VALUE); }

using Vivos = std::map<DWORD, win::Arquivo>;

// The longest the tree goes unchecked while it runs: the job's count is read
// again at least this often, whatever its completion port tells. KovaReproduz
// keeps to its one thread (no wait of the thread pool for the program's end):
// this look sees the end soon enough.
constexpr DWORD kVolta = 200;

// What KovaReproduz asks of each process of the tree it opens: to wait for
// it, read its exit code and start and ask whether it is in the job (the
// whole query right, not the limited one Windows is content with: Wine asks
// for it there); without a job, to end it too.
constexpr DWORD kAcessoNoTrabalho = SYNCHRONIZE | PROCESS_QUERY_INFORMATION;
constexpr DWORD kAcessoSemTrabalho = kAcessoNoTrabalho | PROCESS_TERMINATE;

// EnumWindows's visit: a top-level window of a running process of the tree
// (`vivos`) is asked to close.
BOOL CALLBACK FechaSeDaArvore(HWND janela, LPARAM vivos) {
  DWORD processo = 0;
  GetWindowThreadProcessId(janela, &processo);
  if (reinterpret_cast<const Vivos*>(vivos)->count(processo) != 0) PostMessageW(janela, WM_CLOSE, 0, 0);
  return TRUE;
}

bool Terminou(const win::Arquivo& processo) {
  return win::Aberto(processo) && WaitForSingleObject(processo.get(), 0) == WAIT_OBJECT_0;
}

// When the process started, in the system's 100 ns units; 0 when unknown.
ULONGLONG Inicio(HANDLE processo) {
  FILETIME criado{}, fim{}, sistema{}, usuario{};
  if (!GetProcessTimes(processo, &criado, &fim, &sistema, &usuario)) return 0;
  return (static_cast<ULONGLONG>(criado.dwHighDateTime) << 32) | criado.dwLowDateTime;
}

}  // namespace

Ensaio EnsaioDoAmbiente() {
  const std::wstring texto = win::Variavel(L"KOVAREPRODUZ_TESTE");
  Ensaio ensaio;
  std::size_t inicio = 0;
  while (inicio <= texto.size()) {
    const std::size_t fim = std::min(texto.find(L',', inicio), texto.size());
    const std::wstring_view palavra = std::wstring_view(texto).substr(inicio, fim - inicio);
    if (palavra == L"sem-mensagens") ensaio.semMensagens = true;
    if (palavra == L"sem-aninhamento") ensaio.semAninhamento = true;
    inicio = fim + 1;
  }
  return ensaio;
}

ArvoreDeProcessos::ArvoreDeProcessos(Ensaio ensaio)
    : ensaio_(ensaio),
      trabalho_(AlcaOuNada(CreateJobObjectW(nullptr, nullptr))),
      porta_(AlcaOuNada(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1))) {
  // Inherited by the program on Windows: no box waiting for a person when a
  // DLL is missing or a process crashes.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  if (!win::Aberto(trabalho_) || !win::Aberto(porta_)) return;
  if (!ensaio_.semMensagens) {
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT porta{trabalho_.get(), porta_.get()};
    SetInformationJobObject(trabalho_.get(), JobObjectAssociateCompletionPortInformation, &porta, sizeof porta);
  }
  // Ended with KovaReproduz, whatever ends it; and the system's crash dialog
  // left out where the system honours the job's wish. Wine honours neither
  // this nor the inherited error mode: there the virtual terminal ends a
  // crashed program itself (ReproducaoNoProcesso.h).
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
  limites.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  SetInformationJobObject(trabalho_.get(), JobObjectExtendedLimitInformation, &limites, sizeof limites);
}

// The program created suspended, so that nothing it starts escapes the tree,
// with `criacao`'s flags, and put in the job unless the tree goes without;
// 0, or the system's error (the process then ended before it ran).
DWORD ArvoreDeProcessos::CriaOPrograma(const std::wstring& programa, std::wstring& linhaDeComando,
                                          DWORD criacao) {
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION processo{};
  if (!CreateProcessW(programa.c_str(), linhaDeComando.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | criacao,
                      nullptr, nullptr, &inicio, &processo))
    return GetLastError();
  const win::Arquivo fio(processo.hThread);
  win::Arquivo criado(processo.hProcess);
  if (!semTrabalho_) {
    BOOL emOutro = FALSE;
    const bool recusado =
        ensaio_.semAninhamento && IsProcessInJob(processo.hProcess, nullptr, &emOutro) && emOutro;
    if (recusado || !AssignProcessToJobObject(trabalho_.get(), processo.hProcess)) {
      const DWORD erro = recusado ? ERROR_ACCESS_DENIED : GetLastError();
      TerminateProcess(processo.hProcess, 1);
      WaitForSingleObject(processo.hProcess, INFINITE);
      return erro;
    }
  }
  processo_ = std::move(criado);
  programa_ = processo.dwProcessId;
  HANDLE copia = nullptr;
  DuplicateHandle(GetCurrentProcess(), processo_.get(), GetCurrentProcess(), &copia, 0, FALSE, DUPLICATE_SAME_ACCESS);
  Conhece(programa_, AlcaOuNada(copia));
  ResumeThread(processo.hThread);
  return 0;
}

DWORD ArvoreDeProcessos::Inicia(const std::wstring& programa, std::wstring linhaDeComando) {
  if (!win::Aberto(trabalho_) || !win::Aberto(porta_)) return GetLastError();
  BOOL emOutro = FALSE;
  IsProcessInJob(GetCurrentProcess(), nullptr, &emOutro);
  DWORD erro = CriaOPrograma(programa, linhaDeComando, 0);
  if (erro != ERROR_ACCESS_DENIED || !emOutro) return erro;
  // KovaReproduz's job refuses to hold another: the program is started out
  // of it (refused with the same error when that job does not allow it).
  erro = CriaOPrograma(programa, linhaDeComando, CREATE_BREAKAWAY_FROM_JOB);
  if (erro != ERROR_ACCESS_DENIED) return erro;
  // Neither: rather than refuse the run, the program runs in the outer job
  // without a job of ours, and the tree is followed from each process to
  // the processes it starts (ConfereSemTrabalho), so the verdict is the one
  // a job would give. What is lost: a process that starts another and ends
  // between two checks can take that one out of sight; and a KovaReproduz
  // that is itself ended leaves the program to the outer job's owner, who
  // ended KovaReproduz.
  semTrabalho_ = true;
  return CriaOPrograma(programa, linhaDeComando, 0);
}

void ArvoreDeProcessos::Conhece(DWORD id, win::Arquivo processo) {
  if (encerrando_ && win::Aberto(processo)) TerminateProcess(processo.get(), 1);
  vivos_.emplace(id, std::move(processo));
}

void ArvoreDeProcessos::ConheceDoTrabalho(DWORD id) {
  if (vivos_.count(id) != 0) return;
  // Once opened, checked in the job: the process may have ended since the
  // job told of it, and its id gone to another, running elsewhere. (One that
  // has ended may be out of the job's list already: it is kept, for its
  // exit code.)
  win::Arquivo processo = AlcaOuNada(OpenProcess(kAcessoNoTrabalho, FALSE, id));
  BOOL noTrabalho = FALSE;
  if (!win::Aberto(processo)) return;
  if (Terminou(processo) || (IsProcessInJob(processo.get(), trabalho_.get(), &noTrabalho) && noTrabalho))
    Conhece(id, std::move(processo));
}

void ArvoreDeProcessos::Termina(Vivos::iterator vivo) {
  DWORD codigo = 0;
  if (!falha_ && win::Aberto(vivo->second) && GetExitCodeProcess(vivo->second.get(), &codigo) && EFalha(codigo))
    falha_ = Falha{vivo->first, codigo};
  if (semTrabalho_) terminados_.emplace(vivo->first, std::move(vivo->second));
  vivos_.erase(vivo);
}

void ArvoreDeProcessos::TerminaOsQueTerminaram() {
  for (auto vivo = vivos_.begin(); vivo != vivos_.end();) {
    const auto proximo = std::next(vivo);
    if (Terminou(vivo->second)) Termina(vivo);
    vivo = proximo;
  }
}

bool ArvoreDeProcessos::Espera(double segundos) {
  const ULONGLONG fim = GetTickCount64() + static_cast<ULONGLONG>(segundos * 1000);
  const auto doTrabalho = reinterpret_cast<ULONG_PTR>(trabalho_.get());
  Confere();
  while (!terminou_) {
    const ULONGLONG agora = GetTickCount64();
    if (agora >= fim) return false;
    DWORD mensagem = 0;
    ULONG_PTR chave = 0;
    OVERLAPPED* dado = nullptr;
    const DWORD espera = static_cast<DWORD>(std::min<ULONGLONG>(fim - agora, kVolta));
    // Where no job tells of the tree, the program's own end wakes the look
    // at once, while the processes it started may still be seen.
    if ((semTrabalho_ || ensaio_.semMensagens) && !Terminou(processo_)) {
      WaitForSingleObject(processo_.get(), espera);
    } else if (GetQueuedCompletionStatus(porta_.get(), &mensagem, &chave, &dado, espera) && chave == doTrabalho) {
      // The message's process id comes in place of the overlapped pointer.
      const auto id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(dado));
      switch (mensagem) {
        case JOB_OBJECT_MSG_NEW_PROCESS:
          ConheceDoTrabalho(id);
          break;
        case JOB_OBJECT_MSG_EXIT_PROCESS:
        case JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS:
          if (const auto vivo = vivos_.find(id); vivo != vivos_.end()) Termina(vivo);
          break;
        case JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO:
          terminou_ = true;
          break;
        default:
          break;
      }
    }
    Confere();
  }
  return true;
}

void ArvoreDeProcessos::Confere() {
  if (semTrabalho_)
    ConfereSemTrabalho();
  else
    ConfereTrabalho();
}

// The job's own word: the processes it holds (those no message told of are
// opened), how many of them run, and which of those known have ended.
void ArvoreDeProcessos::ConfereTrabalho() {
  std::vector<ULONG_PTR> espaco(64);
  bool nenhum = false;  // the job lists no process
  for (;;) {
    auto* lista = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(espaco.data());
    if (QueryInformationJobObject(trabalho_.get(), JobObjectBasicProcessIdList, lista,
                                  static_cast<DWORD>(espaco.size() * sizeof(ULONG_PTR)), nullptr)) {
      nenhum = lista->NumberOfProcessIdsInList == 0;
      for (DWORD i = 0; i < lista->NumberOfProcessIdsInList; ++i) {
        const auto id = static_cast<DWORD>(lista->ProcessIdList[i]);
        ConheceDoTrabalho(id);
      }
      break;
    }
    if (GetLastError() != ERROR_MORE_DATA || lista->NumberOfAssignedProcesses + 2 <= espaco.size()) break;
    espaco.resize(lista->NumberOfAssignedProcesses + 2);
  }
  // Read before the ends below, so that every process counted out is seen
  // to have ended. A job that lists no process has ended too, whatever its
  // count says: only a process of the tree could add one.
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION contas{};
  if (nenhum || (QueryInformationJobObject(trabalho_.get(), JobObjectBasicAccountingInformation, &contas,
                                           sizeof contas, nullptr) &&
                 contas.ActiveProcesses == 0))
    terminou_ = true;
  TerminaOsQueTerminaram();
}

// Without a job: each known process that has ended is put aside, then every
// process of the system whose parent is one of the tree's (running or ended)
// and that started after it joins the tree; the tree has ended when none of
// its processes runs. In this order, a child started just before its
// parent's end is in the list taken after that end.
void ArvoreDeProcessos::ConfereSemTrabalho() {
  TerminaOsQueTerminaram();
  const win::Arquivo fotografia = AlcaOuNada(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entrada{};
  entrada.dwSize = sizeof entrada;
  const auto pai = [this](DWORD id) -> const win::Arquivo* {
    if (const auto vivo = vivos_.find(id); vivo != vivos_.end()) return &vivo->second;
    if (const auto terminado = terminados_.find(id); terminado != terminados_.end()) return &terminado->second;
    return nullptr;
  };
  for (BOOL ha = win::Aberto(fotografia) && Process32FirstW(fotografia.get(), &entrada); ha;
       ha = Process32NextW(fotografia.get(), &entrada)) {
    const DWORD id = entrada.th32ProcessID;
    const win::Arquivo* doPai = pai(entrada.th32ParentProcessID);
    if (doPai == nullptr || pai(id) != nullptr || !win::Aberto(*doPai)) continue;
    win::Arquivo processo = AlcaOuNada(OpenProcess(kAcessoSemTrabalho, FALSE, id));
    // A process that started before the parent is another's, whose parent
    // had the id before it.
    if (!win::Aberto(processo) || Inicio(processo.get()) < Inicio(doPai->get())) continue;
    Conhece(id, std::move(processo));
  }
  if (vivos_.empty()) terminou_ = true;
}

void ArvoreDeProcessos::FechaJanelas() const {
  EnumWindows(FechaSeDaArvore, reinterpret_cast<LPARAM>(&vivos_));
}

void ArvoreDeProcessos::Encerra() {
  encerrando_ = true;
  if (!semTrabalho_) {
    TerminateJobObject(trabalho_.get(), 1);
    return;
  }
  // Those found from now on are ended as they are found (Conhece).
  ConfereSemTrabalho();
  for (const auto& [id, processo] : vivos_)
    if (win::Aberto(processo)) TerminateProcess(processo.get(), 1);
}

DWORD ArvoreDeProcessos::CodigoDoPrograma() const {
  DWORD codigo = STILL_ACTIVE;
  if (win::Aberto(processo_)) GetExitCodeProcess(processo_.get(), &codigo);
  return codigo;
}

}  // namespace kova::reproduz
