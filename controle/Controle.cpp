// The control API's thread inside the library (see Controle.h).
#include "Controle.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "Ambiente.h"
#include "ApiControle.h"
#include "ArquivoDaPorta.h"
#include "Chave.h"
#include "Esperas.h"
#include "ServidorHttp.h"

namespace kova::controle {
namespace {

// Every pending wait keeps a connection: others must still find one.
static_assert(Esperas::kMaximo < ServidorHttp::kConexoesSimultaneas);

struct Estado {
  Rede* rede = nullptr;
  std::uint16_t porta = 0;
  HMODULE modulo = nullptr;          // the thread's own reference to the library
  std::mutex guarda;                 // for the four below
  ServidorHttp* servidor = nullptr;  // while it serves
  bool parar = false;
  std::vector<std::wstring> arquivos;  // the port's files written
  std::uint16_t escrita = 0;           // the port written in them
};
Estado& Unico() {
  static Estado estado;
  return estado;
}

void Serve(Estado& estado) {
  // Here, on the server's thread, not at the loading: the secret's
  // generator and Winsock (made with the server) may load DLLs.
  const auto chave = ChaveDoControle();
  if (!chave) return;
  ServidorHttp servidor(*chave);
  if (!servidor.Escuta(estado.porta).empty()) return;
  const std::uint16_t porta = servidor.Porta();
  {
    const std::lock_guard trava(estado.guarda);
    if (estado.parar) return;
    estado.servidor = &servidor;
    std::vector<std::wstring> arquivos = {ArquivoDaPorta(GetCurrentProcessId())};
    if (const std::wstring pedido = win::Variavel(kVariavelArquivo); !pedido.empty()) arquivos.push_back(pedido);
    for (const auto& arquivo : arquivos) {
      if (EscrevePorta(arquivo, porta, *chave)) estado.arquivos.push_back(arquivo);
    }
    estado.escrita = porta;
  }
  // Gone before the server: no wait is answered after it stopped.
  Esperas esperas(
      *estado.rede, [&](Esperas::Tarefa tarefa) { servidor.Posta(std::move(tarefa)); },
      [&](Esperas::Relogio::time_point quando, Esperas::Tarefa tarefa) { servidor.Desperta(quando, std::move(tarefa)); });
  servidor.Executa([&](const Pedido& pedido, const Conclusao& conclui) {
    return Atende(*estado.rede, pedido, porta, esperas, conclui);
  });
  const std::lock_guard trava(estado.guarda);
  estado.servidor = nullptr;
}

// Under the guard.
void RemoveArquivos(Estado& estado) {
  // A file another copy of the library wrote over since is that copy's.
  for (const auto& arquivo : estado.arquivos) {
    if (LePorta(arquivo) == estado.escrita) DeleteFileW(arquivo.c_str());
  }
  estado.arquivos.clear();
}

DWORD WINAPI Executa(void*) {
  Estado& estado = Unico();
  try {
    Serve(estado);
  } catch (...) {
    // nothing listens; the program goes on
  }
  try {
    const std::lock_guard trava(estado.guarda);
    RemoveArquivos(estado);
  } catch (...) {
    // a file that could not be looked at stays
  }
  // Its reference may be the library's last one: the library is then
  // unloaded on this thread, which runs none of its code afterwards.
  FreeLibraryAndExitThread(estado.modulo, 0);
}

}  // namespace

void AoCarregar(Rede& rede) {
  const auto porta = PortaDoTexto(win::Variavel(kVariavelControle));
  if (!porta) return;
  Estado& estado = Unico();
  estado.rede = &rede;
  estado.porta = *porta;
  // The thread's reference to the library, taken before the thread exists,
  // so that no FreeLibrary of the program unmaps the code it runs. Taken
  // from an address of the library already loaded, it loads nothing, which
  // DllMain may do.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Executa),
                          &estado.modulo))
    return;
  // A thread may be created in DllMain only because nothing here waits for
  // it or shares a lock with it: it begins once the loading is over and the
  // loader's lock is let go.
  const HANDLE thread = CreateThread(nullptr, 0, &Executa, nullptr, 0, nullptr);
  if (thread != nullptr) CloseHandle(thread);
  // Without a thread the reference stays, and the library with it until the
  // process ends: DllMain frees no library.
}

void Encerra() {
  Estado& estado = Unico();
  const std::lock_guard trava(estado.guarda);
  estado.parar = true;
  if (estado.servidor != nullptr) estado.servidor->Para();
}

void AoTerminarProcesso() {
  // The system has ended the thread, maybe while it held the guard: then
  // the files stay, as nothing else can be done safely.
  Estado& estado = Unico();
  // The waits of the server ended with its thread are told nothing more
  // (no lock taken: the thread may have held it).
  if (estado.rede != nullptr) estado.rede->Avisos().Silencia();
  const std::unique_lock trava(estado.guarda, std::try_to_lock);
  if (trava.owns_lock()) RemoveArquivos(estado);
}

}  // namespace kova::controle
