// Telling that a file the environment names cannot be used.
#include "ProblemaDoAmbiente.h"

#include <windows.h>

#include "ArquivoInteiro.h"
#include "NomeDoArquivo.h"
#include "Texto1252.h"

namespace kova {

void AnotaNoRelatorio(const std::wstring& relatorio, std::string_view titulo, const std::wstring& arquivo,
                      std::wstring& problema) {
  if (problema.empty() || relatorio.empty()) return;
  win::EscreveArquivoInteiro(relatorio, std::string(titulo) + ": " + win::DaJanela(win::NomeDoArquivo(arquivo)) + "\r\n" +
                                            win::DaJanela(problema) + "\r\n");
  problema.clear();
}

void AvisaProblema(win::Aviso& aviso, const std::wstring& oQueNaoFaz, const std::wstring& problema,
                   const std::wstring& arquivo) {
  if (problema.empty()) return;
  aviso.Define(L"O terminal virtual " + oQueNaoFaz + L" e responde como simula\u00e7\u00e3o.\n\n" + problema,
               arquivo + L".avisos.txt");
  aviso.Avisa();
}

}  // namespace kova
