// The control API's thread inside the library (see Controle.h).
#include "Controle.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "Ambiente.h"
#include "ApiControle.h"
#include "ArquivoDaPorta.h"
#include "Esperas.h"
#include "ServidorHttp.h"

namespace kova::controle {
namespace {

constexpr DWORD kEsperaMaxima = 5000;

// Every pending wait keeps a connection: others must still find one.
static_assert(Esperas::kMaximo < ServidorHttp::kConexoesSimultaneas);

struct Estado {
  Rede* rede = nullptr;
  std::uint16_t porta = 0;
  std::mutex guarda;                 // for the three below
  ServidorHttp* servidor = nullptr;  // while it serves
  bool parar = false;
  std::vector<std::wstring> arquivos;  // the port's files written
  std::uint16_t escrita = 0;           // the port written in them
  HANDLE thread = nullptr;
  HANDLE parado = nullptr;  // set once the server is gone, its thread parked
};
Estado& Unico() {
  static Estado estado;
  return estado;
}

void Serve(Estado& estado) {
  ServidorHttp servidor;
  if (!servidor.Escuta(estado.porta).empty()) return;
  const std::uint16_t porta = servidor.Porta();
  {
    const std::lock_guard trava(estado.guarda);
    if (estado.parar) return;
    estado.servidor = &servidor;
    std::vector<std::wstring> arquivos = {ArquivoDaPorta(GetCurrentProcessId())};
    if (const std::wstring pedido = win::Variavel(kVariavelArquivo); !pedido.empty()) arquivos.push_back(pedido);
    for (const auto& arquivo : arquivos) {
      if (EscrevePorta(arquivo, porta)) estado.arquivos.push_back(arquivo);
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

DWORD WINAPI Executa(void*) {
  Estado& estado = Unico();
  try {
    Serve(estado);
  } catch (...) {
    // nothing listens; the program goes on
  }
  SetEvent(estado.parado);
  // Parked, outside any lock, until the process ends or the unloading ends
  // the thread: no code of the library runs on it after the signal.
  Sleep(INFINITE);
  return 0;
}

}  // namespace

void AoCarregar(Rede& rede) {
  const auto porta = PortaDoTexto(win::Variavel(kVariavelControle));
  if (!porta) return;
  Estado& estado = Unico();
  estado.rede = &rede;
  estado.porta = *porta;
  estado.parado = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (estado.parado == nullptr) return;
  estado.thread = CreateThread(nullptr, 0, &Executa, nullptr, 0, nullptr);
}

void AoDescarregar(bool processoTerminando) {
  Estado& estado = Unico();
  if (estado.thread == nullptr) return;
  if (!processoTerminando) {
    {
      const std::lock_guard trava(estado.guarda);
      estado.parar = true;
      if (estado.servidor != nullptr) estado.servidor->Para();
    }
    // A thread that has not begun yet waits for the loader's lock, which
    // this unloading holds: then it is ended after the wait, before it ran.
    WaitForSingleObject(estado.parado, kEsperaMaxima);
    TerminateThread(estado.thread, 0);
    WaitForSingleObject(estado.thread, kEsperaMaxima);
    CloseHandle(estado.thread);
    CloseHandle(estado.parado);
    estado.thread = nullptr;
    estado.parado = nullptr;
  }
  // The waits of a server ended from outside told nothing more.
  if (estado.rede != nullptr) estado.rede->Avisos().Silencia();
  // A file another copy of the library wrote over since is that copy's.
  for (const auto& arquivo : estado.arquivos) {
    if (LePorta(arquivo) == estado.escrita) DeleteFileW(arquivo.c_str());
  }
  estado.arquivos.clear();
}

}  // namespace kova::controle
