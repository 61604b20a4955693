// Writing a recording's bytes as a script's rules.
#include "ConversaoDaGravacao.h"

#include <utility>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "FormatoPainel.h"
#include "LinhasGravadas.h"
#include "Roteiro.h"
#include "Unicode1252.h"

namespace kova::roteiro {
namespace {

using Json = nlohmann::ordered_json;

// The call a rule waits for: as recorded, the terminal apart.
Json Quando(const formato::Registro& registro) {
  const auto funcao = static_cast<KovaSimFuncao>(registro.funcao);
  Json quando = {{"funcao", std::string(NomeDaFuncao(funcao))}};
  std::size_t primeiro = 0;
  if (NomeiaTerminal(funcao) && !registro.argumentos.empty()) {
    quando["terminal"] = registro.argumentos[0];
    primeiro = 1;
  }
  if (registro.argumentos.size() > primeiro) {
    Json argumentos = Json::array();
    for (std::size_t i = primeiro; i < registro.argumentos.size(); ++i) {
      // EnviaSerial's port reads better as its letter.
      const bool porta = funcao == KovaSim_EnviaSerial && i == 2 && registro.argumentos[i] > 32 && registro.argumentos[i] < 127;
      argumentos.push_back(porta ? Json(std::string(1, static_cast<char>(registro.argumentos[i]))) : Json(registro.argumentos[i]));
    }
    quando["argumentos"] = std::move(argumentos);
  }
  if (registro.temTexto && !registro.textoNulo) quando["texto"] = formato::Utf8De1252(registro.texto);
  return quando;
}

}  // namespace

std::string RoteiroDaGravacao(const formato::Gravacao& gravacao, std::string_view nome) {
  const auto& registros = gravacao.registros;
  std::vector<std::size_t> ordem(registros.size());
  std::iota(ordem.begin(), ordem.end(), 0);
  std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
    return registros[a].milissegundos < registros[b].milissegundos;
  });
  Json regras = Json::array();
  std::map<int, long> ancoras;  // per terminal (-1: none), the last call a byte may be tied to
  std::map<int, long> daUltimaRegra;  // per terminal, the anchor its last rule waits for
  std::map<int, std::size_t> ultimaRegra;
  for (const std::size_t i : ordem) {
    const formato::Registro& registro = registros[i];
    if (!gravadas::EhLeitura(registro)) {
      if (registro.repeticoes <= 1) ancoras[gravadas::Dono(registro)] = static_cast<long>(i);
      continue;
    }
    if (!gravadas::EhByte(registro)) continue;
    const int terminal = gravadas::TerminalDoRegistro(registro);
    long ancora = -1;
    for (const int dono : {terminal, -1}) {
      const auto achada = ancoras.find(dono);
      if (achada != ancoras.end() && (ancora < 0 || registros[static_cast<std::size_t>(ancora)].milissegundos <=
                                                        registros[static_cast<std::size_t>(achada->second)].milissegundos))
        ancora = achada->second;
    }
    const double base = ancora >= 0 ? registros[static_cast<std::size_t>(ancora)].milissegundos : 0;
    // Longer than a script can wait (a day): as long as it can.
    const auto atraso = std::llround(std::clamp(registro.milissegundos - base, 0.0, static_cast<double>(kMaiorAtraso)));
    Json acao = {{"tipo", "bytes"}, {"bytes", Json::array({registro.resultado & 0xFF})}};
    if (atraso > 0) acao["atraso"] = atraso;
    const auto ultima = daUltimaRegra.find(terminal);
    if (ultima != daUltimaRegra.end() && ultima->second == ancora) {
      regras[ultimaRegra[terminal]]["faz"].push_back(std::move(acao));
      continue;
    }
    Json regra;
    regra["nome"] = "linha " + std::to_string(gravadas::Linha(i));
    if (ancora >= 0) {
      regra["quando"] = Quando(registros[static_cast<std::size_t>(ancora)]);
    } else {
      regra["quando"] = {{"apos", 0}};
      acao["terminal"] = terminal;
    }
    regra["faz"] = Json::array({std::move(acao)});
    daUltimaRegra[terminal] = ancora;
    ultimaRegra[terminal] = regras.size();
    regras.push_back(std::move(regra));
  }
  const Json roteiro = {{"versao", kVersao}, {"nome", formato::Utf8De1252(nome)}, {"regras", std::move(regras)},
                        {"espera", Json::array()}};
  return roteiro.dump(2) + "\n";
}

}  // namespace kova::roteiro
