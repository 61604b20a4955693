// Writing a report in progress now and then, and at a crash.
#include "RelatorioEmCurso.h"

#include <algorithm>
#include <vector>

#include "ArquivoInteiro.h"
#include "RedeDoProcesso.h"

namespace kova {
namespace {

// The pointers are bare and stay listed after DeixaDeVigiar, so a watched report must outlive the
// filter. posto is needed because anterior may be null even with the filter in place.
struct Vigilancia {
  std::vector<RelatorioEmCurso*> relatorios;
  LPTOP_LEVEL_EXCEPTION_FILTER anterior = nullptr;
  bool posto = false;
};
Vigilancia& VigilanciaDoProcesso() {
  static Vigilancia vigilancia;
  return vigilancia;
}

LONG WINAPI AoFalhar(EXCEPTION_POINTERS* excecao) {
  Rede& rede = RedeDoProcesso();
  {
    // Tried, never waited for: after a crash another thread may hold the lock for good, and then
    // no report is written here. The block ends before the program's own filter is called, so this
    // hold is gone by then.
    const Rede::Travamento trava = rede.TentaTravar();
    if (trava.owns_lock())
      for (RelatorioEmCurso* relatorio : VigilanciaDoProcesso().relatorios) relatorio->Escreve(rede);
  }
  const LPTOP_LEVEL_EXCEPTION_FILTER anterior = VigilanciaDoProcesso().anterior;
  const LONG doPrograma = anterior != nullptr ? anterior(excecao) : EXCEPTION_CONTINUE_SEARCH;
  return doPrograma == EXCEPTION_CONTINUE_SEARCH ? EXCEPTION_EXECUTE_HANDLER : doPrograma;
}

}  // namespace

void RelatorioEmCurso::AposChamada(const Rede& rede) {
  if (arquivo_.empty()) return;
  if (escritoEm_ != 0 && GetTickCount64() - escritoEm_ < intervalo_) return;
  Escreve(rede);
}

void RelatorioEmCurso::Escreve(const Rede& rede) {
  if (arquivo_.empty()) return;
  const ULONGLONG inicio = GetTickCount64();
  const std::string texto = texto_(rede);
  if (texto.empty()) return;
  win::EscreveArquivoInteiro(arquivo_, texto);
  escritoEm_ = GetTickCount64();
  // Counted from the end of the writing: 15 ms of work gives 300 ms of rest, 2 ms gives the
  // minimum of 100.
  intervalo_ = std::max<ULONGLONG>(100, 20 * (escritoEm_ - inicio));
}

void RelatorioEmCurso::Termina(std::string relatorio) {
  ultimo_ = std::move(relatorio);
  if (!arquivo_.empty()) win::EscreveArquivoInteiro(arquivo_, ultimo_);
}

void RelatorioEmCurso::Vigia() {
  Vigilancia& vigilancia = VigilanciaDoProcesso();
  if (std::find(vigilancia.relatorios.begin(), vigilancia.relatorios.end(), this) == vigilancia.relatorios.end())
    vigilancia.relatorios.push_back(this);
  if (vigilancia.posto) return;
  vigilancia.anterior = SetUnhandledExceptionFilter(AoFalhar);
  vigilancia.posto = true;
}

void RelatorioEmCurso::DeixaDeVigiar() {
  Vigilancia& vigilancia = VigilanciaDoProcesso();
  if (!vigilancia.posto) return;
  // The call returns the filter it replaces. When that is not AoFalhar, someone has put another
  // since, and it goes straight back.
  const LPTOP_LEVEL_EXCEPTION_FILTER atual = SetUnhandledExceptionFilter(vigilancia.anterior);
  if (atual != AoFalhar) SetUnhandledExceptionFilter(atual);
  vigilancia.posto = false;
}

}  // namespace kova
