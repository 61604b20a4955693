// Telling that a file the environment names cannot be used.
#include "ProblemaDoAmbiente.h"

#include <windows.h>

#include "Ambiente.h"
#include "ArquivoInteiro.h"
#include "NomeDoArquivo.h"
#include "Texto1252.h"

namespace kova {

void ContaProblema(win::Aviso& aviso, const std::wstring& relatorio, std::string_view titulo,
                   const std::wstring& oQueNaoFaz, const std::wstring& arquivo, const std::wstring& problema) {
  if (problema.empty()) return;
  if (!relatorio.empty()) {
    win::EscreveArquivoInteiro(relatorio, std::string(titulo) + ": " + win::DaJanela(win::NomeDoArquivo(arquivo)) +
                                              "\r\n" + win::DaJanela(problema) + "\r\n");
    return;
  }
  aviso.Define(L"O terminal virtual " + oQueNaoFaz + L" e responde como simula\u00e7\u00e3o.\n\n" + problema,
               win::CaminhoCompleto(arquivo) + L".avisos.txt");
  aviso.Avisa();
}

}  // namespace kova
