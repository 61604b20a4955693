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

void AvisaProblema(const std::wstring& oQueNaoFaz, const std::wstring& problema) {
  if (problema.empty()) return;
  MessageBoxW(nullptr, (L"O terminal virtual " + oQueNaoFaz + L" e responde como simula\u00e7\u00e3o.\n\n" + problema).c_str(),
              L"Terminal virtual KOVA", MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace kova
