// The panel in the process: brought up at the first library call (on the
// program's user-interface thread, or on a thread of its own), created beside
// the program's window, shown, closed, and gone with the library.
#include "Painel.h"

#include <atomic>
#include <mutex>

#include "Ambiente.h"
#include "Classe.h"
#include "DisplayLcd.h"
#include "JanelaPainel.h"
#include "JanelaPrincipal.h"
#include "ThreadDoPainel.h"

namespace kova::painel {
namespace {

void RegistraClasses() {
  const HINSTANCE modulo = Modulo();
  win::RegistraClasse({.nome = kClasse,
                       .procedimento = &Painel::Procedimento,
                       .modulo = modulo,
                       .cursor = LoadCursorW(nullptr, IDC_ARROW),
                       .fundo = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
  RegistraDisplay(modulo);
}

// principal: the program's window beside which the panel stands; it owns the
// panel when `dono` (same thread only: a window owned across threads ties
// the two threads' input together).
HWND CriaPainel(Rede& rede, HWND principal, bool dono) {
  RegistraClasses();
  // The window takes the object over at WM_NCCREATE and deletes it at
  // WM_NCDESTROY.
  auto painel = std::make_unique<Painel>(rede);
  HWND janela = CreateWindowExW(kEstiloEstendido, kClasse, L"Painel do terminal virtual KOVA", kEstilo,
                                CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, dono ? principal : nullptr, nullptr, Modulo(),
                                &painel);
  if (janela == nullptr) return nullptr;
  PainelDaJanela(janela)->Posiciona(principal, dono);
  return janela;
}

// The panel comes up unless the environment keeps it away with "0".
bool RecusadoNoAmbiente() { return win::Variavel(kVariavelAmbiente) == L"0"; }

// The operator closed the panel of its own thread: it comes back only when
// asked for (KovaSim_MostraPainel), not at the next library call.
std::atomic<bool> fechadoPeloOperador = false;

// A panel on a thread that is not the library's runs its window procedures,
// its message hook and its timers from that thread's loop, which no
// unloading can stop or wait for: the library then stays loaded (pinned)
// until the process ends, so that nothing calls into freed code.
void FixaBiblioteca() {
  HMODULE modulo = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&FixaBiblioteca), &modulo);
}

}  // namespace

void AoChamarBiblioteca(Rede& rede) {
  if (janelaPainel.load() != nullptr || fechadoPeloOperador) return;
  // Two threads making their first calls at once bring up one panel.
  static std::mutex decisao;
  const std::lock_guard trava(decisao);
  if (janelaPainel.load() != nullptr || RecusadoNoAmbiente()) return;
  if (JanelaPrincipal() != nullptr) {
    Mostra(rede);
  } else {
    IniciaThreadPropria(rede);
  }
}

HWND Mostra(Rede& rede) {
  fechadoPeloOperador = false;
  HWND janela = janelaPainel.load();
  if (janela == nullptr) {
    // On the program's user-interface thread the panel belongs to the
    // program's window; on a thread of its own it stands beside it. For a
    // thread with no window, a panel that lived on a thread of its own
    // comes back on one.
    HWND principal = JanelaPrincipal();
    const bool naPropria = NaThreadPropria();
    if (principal == nullptr && !naPropria && ThreadPropriaJaUsada()) return IniciaThreadPropria(rede);
    const bool dono = principal != nullptr;
    if (!dono) principal = JanelaPrincipalDoProcesso();
    if (!naPropria) FixaBiblioteca();
    janela = CriaPainel(rede, principal, dono);
    if (janela == nullptr) return nullptr;
    janelaPainel = janela;
  }
  ShowWindow(janela, SW_SHOWNOACTIVATE);
  SendMessageW(janela, kMensagemAtualiza, 0, 0);
  return janela;
}

void Fecha() {
  if (HWND janela = janelaPainel.load()) FechaEEspera(janela);
}

void FechaPeloOperador(HWND janela) {
  if (!NaThreadPropria()) {
    ShowWindow(janela, SW_HIDE);
    return;
  }
  fechadoPeloOperador = true;
  DestroyWindow(janela);
}

void AoDescarregar() {
  // No panel is left: one on a thread of the program has kept the library
  // loaded, and the panel's own thread holds the library until its panel is
  // gone. A library must unregister the classes it registered.
  UnregisterClassW(kClasse, Modulo());
  UnregisterClassW(kClasseDisplay, Modulo());
}

}  // namespace kova::painel
