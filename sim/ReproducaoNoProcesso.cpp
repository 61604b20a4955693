// Reading a recording's file, ending a replay with its report written, and
// the replay the environment asks for.
#include "ReproducaoNoProcesso.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <variant>

#include "Ambiente.h"
#include "Arquivo.h"
#include "Gravacao.h"
#include "LeituraDoArquivo.h"
#include "LinhasGravadas.h"
#include "PosseDaReproducao.h"
#include "RedeDoProcesso.h"
#include "Texto1252.h"
#include "TextoDoErro.h"
#include "Utf8.h"

namespace kova::reproducao {
namespace {

// Owned by the network's lock.
struct Estado {
  std::wstring relatorioEm;     // the report file; empty: none
  std::string nome;             // the recording's file name, for the report
  std::string ultimoRelatorio;  // of the last replay ended
  ULONGLONG escritoEm = 0;      // GetTickCount64 at the last writing of the report in progress
  ULONGLONG intervalo = 0;      // until the next one
  LPTOP_LEVEL_EXCEPTION_FILTER filtroAnterior = nullptr;
  bool filtroPosto = false;
};
Estado& Unico() {
  static Estado estado;
  return estado;
}

std::string NomeDoArquivo(const std::wstring& caminho) {
  const auto barra = caminho.find_last_of(L"\\/");
  return win::DaJanela(barra == std::wstring::npos ? caminho : caminho.substr(barra + 1));
}

// The recording's lines, read piece by piece from its file (never whole in
// memory as text), or why they cannot be.
std::variant<gravadas::Linhas, std::wstring> LeLinhas(const std::wstring& caminho) {
  gravadas::Linhas linhas;
  LeituraDoArquivo lida;
  try {
    lida = LeArquivoDaGravacao(caminho, linhas, 1ULL << 30);
  } catch (const std::length_error&) {
    return L"N\u00e3o foi poss\u00edvel ler " + caminho + L": a grava\u00e7\u00e3o tem mais de 65.536 threads.";
  }
  if (const auto* erro = std::get_if<ErroDoArquivo>(&lida)) {
    if (erro->codigo == ERROR_FILE_TOO_LARGE) return L"N\u00e3o foi poss\u00edvel ler " + caminho + L": arquivo grande demais.";
    return (erro->abrindo ? L"N\u00e3o foi poss\u00edvel abrir " : L"N\u00e3o foi poss\u00edvel ler ") + caminho + L": " +
           win::TextoDoErro(erro->codigo);
  }
  if (const auto* erro = std::get_if<formato::ErroDeLeitura>(&lida))
    return caminho + L", linha " + std::to_wstring(erro->linha) + L": " + win::DeUtf8(erro->mensagem);
  return linhas;
}

void Escreve(const std::wstring& caminho, const std::string& texto) {
  const win::Arquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD escritos = 0;
  if (win::Aberto(arquivo)) WriteFile(arquivo.get(), texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
}

// The report file of the replay in progress, written anew. Each writing
// takes a tenth of a second's rest at least, and twenty times its own cost,
// so that a long recording's report does not slow the program down.
void EscreveEmCurso(const Rede& rede) {
  Estado& estado = Unico();
  const ULONGLONG inicio = GetTickCount64();
  Escreve(estado.relatorioEm, Relatorio(rede));
  estado.escritoEm = GetTickCount64();
  estado.intervalo = std::max<ULONGLONG>(100, 20 * (estado.escritoEm - inicio));
}

// A crash of the program: the report so far is written, the filter the
// program had set before has its say, and unless it handles the crash the
// process ends with the exception's code at once, no crash dialog waiting
// for a person (the report is what the operator of a replay reads).
LONG WINAPI AoFalhar(EXCEPTION_POINTERS* excecao) {
  Rede& rede = RedeDoProcesso();
  {
    const Rede::Travamento trava = rede.TentaTravar();
    if (trava.owns_lock() && rede.ReproducaoEmCurso() != nullptr && !Unico().relatorioEm.empty()) EscreveEmCurso(rede);
  }
  const LPTOP_LEVEL_EXCEPTION_FILTER anterior = Unico().filtroAnterior;
  const LONG doPrograma = anterior != nullptr ? anterior(excecao) : EXCEPTION_CONTINUE_SEARCH;
  return doPrograma == EXCEPTION_CONTINUE_SEARCH ? EXCEPTION_EXECUTE_HANDLER : doPrograma;
}

// The process a replay from the environment belongs to (PosseDaReproducao.h),
// claimed for as long as the library stays loaded.
bool DesteProcesso(const std::wstring& gravacao, const std::wstring& relatorio) {
  static PosseDaReproducao posse(gravacao, relatorio);
  return posse.Reivindica(GetCurrentProcessId());
}

}  // namespace

std::wstring Inicia(Rede& rede, const std::wstring& caminho, const Ritmo& ritmo) {
  auto lida = LeLinhas(caminho);
  if (const auto* erro = std::get_if<std::wstring>(&lida)) return *erro;
  Unico().relatorioEm = win::Variavel(kVariavelRelatorio);
  Unico().escritoEm = 0;  // written at the replay's first call
  rede.Reproduz(std::move(std::get<gravadas::Linhas>(lida)), ritmo, [](const Reproducao& fim) {
    Estado& estado = Unico();
    estado.ultimoRelatorio = fim.Relatorio(estado.nome);
    if (!estado.relatorioEm.empty()) Escreve(estado.relatorioEm, estado.ultimoRelatorio);
  });
  Unico().nome = NomeDoArquivo(caminho);
  return {};
}

std::string Relatorio(const Rede& rede) {
  const Reproducao* emCurso = rede.ReproducaoEmCurso();
  return emCurso != nullptr ? emCurso->Relatorio(Unico().nome) : Unico().ultimoRelatorio;
}

void DoAmbiente(Rede& rede) {
  static std::atomic<bool> lido{false};
  if (lido.load(std::memory_order_acquire)) return;
  static std::once_flag umaVez;
  std::wstring problema;
  std::call_once(umaVez, [&] {
    const std::wstring gravacao = win::Variavel(kVariavelReproduz);
    const std::wstring relatorio = win::Variavel(kVariavelRelatorio);
    // A replay with a report file is watched from outside (KovaReproduz):
    // a crash of any of the program's processes must end it, not wait on a
    // dialog.
    if (!gravacao.empty() && !relatorio.empty()) {
      Unico().filtroAnterior = SetUnhandledExceptionFilter(AoFalhar);
      Unico().filtroPosto = true;
    }
    if (!gravacao.empty() && DesteProcesso(gravacao, relatorio)) {
      const std::wstring velocidade = win::Variavel(kVariavelVelocidade);
      const auto ritmo = velocidade.empty() ? std::optional<Ritmo>(Ritmo{}) : RitmoDoTexto(win::ParaUtf8(velocidade));
      const auto trava = rede.Trava();
      if (!ritmo) {
        problema = L"A velocidade \u201c" + velocidade + L"\u201d em " + kVariavelVelocidade +
                   L" n\u00e3o \u00e9 um n\u00famero maior que 0 nem \u201cimediata\u201d.";
      } else {
        problema = Inicia(rede, win::CaminhoCompleto(gravacao), *ritmo);
      }
      if (!problema.empty() && !relatorio.empty()) {
        Escreve(relatorio, std::string(Reproducao::kNaoReproduzida) + ": " + NomeDoArquivo(gravacao) +
                                         "\r\n" + win::DaJanela(problema) + "\r\n");
        problema.clear();
      }
    }
    lido.store(true, std::memory_order_release);
  });
  // The box outside the lock: the program's other threads go on meanwhile.
  if (!problema.empty())
    MessageBoxW(nullptr, (L"O terminal virtual n\u00e3o reproduz a grava\u00e7\u00e3o e responde como simula\u00e7\u00e3o.\n\n" + problema).c_str(),
                L"Terminal virtual KOVA", MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND);
}

void AposChamada(const Rede& rede) {
  const Estado& estado = Unico();
  if (estado.relatorioEm.empty() || rede.ReproducaoEmCurso() == nullptr) return;
  if (estado.escritoEm != 0 && GetTickCount64() - estado.escritoEm < estado.intervalo) return;
  EscreveEmCurso(rede);
}

void AoDescarregar(Rede& rede, bool processoTerminando) {
  const Rede::Travamento trava = processoTerminando ? rede.TentaTravar() : rede.Trava();
  if (trava.owns_lock()) rede.EncerraReproducao();
  // The library's code goes away with it: the filter goes back to the one
  // it replaced, unless the program put one of its own since.
  Estado& estado = Unico();
  if (!processoTerminando && estado.filtroPosto) {
    const LPTOP_LEVEL_EXCEPTION_FILTER atual = SetUnhandledExceptionFilter(estado.filtroAnterior);
    if (atual != AoFalhar) SetUnhandledExceptionFilter(atual);
    estado.filtroPosto = false;
  }
}

}  // namespace kova::reproducao
