// The control API from outside (see Controle.h).
#include "Controle.h"

#include <gtest/gtest.h>

#include "Ambiente.h"
#include "ArquivoDaPorta.h"
#include "ConfereDocumento.h"
#include "Utf8.h"

namespace teste {

std::uint16_t PortaNoArquivo(const std::wstring& arquivo) {
  for (int tentativa = 0; tentativa < 3000; ++tentativa) {
    if (const auto porta = kova::controle::LePorta(arquivo)) return *porta;
    Sleep(10);  // the server's thread opens the port once the process has loaded the library
  }
  return 0;
}

std::uint16_t PortaDoControle(DWORD processo) { return PortaNoArquivo(kova::controle::ArquivoDaPorta(processo)); }

std::string ChaveDoControle(std::uint16_t porta) {
  if (auto chave = kova::controle::ChaveDaPorta(porta)) return *chave;
  return win::ParaUtf8(win::Variavel(kova::controle::kVariavelChave));
}

RespostaJson Pede(std::uint16_t porta, const std::string& metodo, const std::string& alvo, const nlohmann::json& corpo,
                  const kova::cliente::Cabecalhos& cabecalhos) {
  kova::cliente::Cabecalhos comChave = {kova::cliente::Autorizacao(ChaveDoControle(porta))};
  comChave.insert(comChave.end(), cabecalhos.begin(), cabecalhos.end());
  const auto resposta =
      kova::cliente::Envia(porta, metodo, alvo, corpo.is_null() ? std::string() : corpo.dump(), comChave);
  RespostaJson json{resposta.status, nlohmann::json::parse(resposta.corpo, nullptr, false)};
  // Every request and answer of the API's tests, as the document describes them.
  for (const auto& falta : FaltasNaConversa(metodo, alvo, corpo, json.status, json.corpo)) ADD_FAILURE() << falta;
  return json;
}

}  // namespace teste
