// The run the environment names: loaded once in the process it belongs to,
// a file that cannot be used told, the report's file and its watch.
#include "CorridaDoAmbiente.h"

#include <windows.h>

#include "Ambiente.h"
#include "ArquivoInteiro.h"
#include "NomeDoArquivo.h"
#include "Texto1252.h"

namespace kova {

void CorridaDoAmbiente::DoAmbiente(const std::function<std::wstring(const std::wstring& arquivo)>& inicia) {
  const std::wstring problema = carga_.Carrega([&] {
    const std::wstring arquivo = win::Variavel(variavel_);
    const std::wstring relatorio = win::Variavel(kVariavelRelatorio);
    // A run with a report file is watched from outside (KovaReproduz): a
    // crash of any of the program's processes must end it, not wait on a
    // dialog.
    if (!arquivo.empty() && !relatorio.empty()) relatorio_.Vigia();
    if (arquivo.empty()) return std::wstring();
    // Claimed for as long as the library stays loaded.
    if (!posse_) posse_.emplace(arquivo, relatorio);
    if (!posse_->Reivindica(GetCurrentProcessId())) return std::wstring();
    return inicia(win::CaminhoCompleto(arquivo));
  });
  if (problema.empty()) return;
  const std::wstring relatorio = win::Variavel(kVariavelRelatorio);
  const std::wstring arquivo = win::Variavel(variavel_);
  // Told in the report file when there is one (whoever watches the run
  // reads it), else from outside the call.
  if (!relatorio.empty()) {
    win::EscreveArquivoInteiro(relatorio, std::string(naoLido_) + ": " + win::DaJanela(win::NomeDoArquivo(arquivo)) +
                                              "\r\n" + win::DaJanela(problema) + "\r\n");
    return;
  }
  aviso_.Define(L"O terminal virtual " + oQueNaoFaz_ + L" e responde como simula\u00e7\u00e3o.\n\n" + problema,
                win::CaminhoCompleto(arquivo) + L".avisos.txt");
  aviso_.Avisa();
}

void CorridaDoAmbiente::Comeca(std::string nome) {
  relatorio_.Comeca(win::Variavel(kVariavelRelatorio), std::move(nome));
}

void CorridaDoAmbiente::AoDescarregar(Rede& rede, bool processoTerminando, const std::function<void()>& encerra) {
  aviso_.AoTerminar();
  const Rede::Travamento trava = rede.TentaTravar();
  if (trava.owns_lock()) encerra();
  // The library's code goes away with it.
  if (!processoTerminando) RelatorioEmCurso::DeixaDeVigiar();
}

}  // namespace kova
