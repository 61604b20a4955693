// KovaSim.exe's commands (see Comando.h).
#include "Comando.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "Texto1252Json.h"

namespace kova::cliente {

const char* const kUso =
    "Uso: KovaSim [--porta N | --processo PID] <comando> ...\n"
    "  teclas T TEXTO           o terminal T envia o texto (\\r ENTER, \\xHH um byte)\n"
    "  pausa T LEITURAS         leituras sem nada no meio do que envia\n"
    "  leitura T CODIGO         uma leitura do leitor armado\n"
    "  esc T | timeout T        ESC ou o tempo esgotado do leitor armado\n"
    "  presente T sim|nao       o terminal responde ou n\u00e3o\n"
    "  ruido T VALOR            um byte sem fim (0 desliga)\n"
    "  display T                as duas linhas do display\n"
    "  serial T S|R             o que saiu da serial 1 (S) ou 2 (R)\n"
    "  recusa N                 a N-\u00e9sima EnviaSerial daqui em diante \u00e9 recusada\n"
    "  custo MICROSSEGUNDOS     o custo de cada chamada\n"
    "  chamadas [--funcao F] [--terminal T] [--desde N]\n"
    "  contagem [--funcao F] [--terminal T] [--desde N]\n"
    "  reproduz ARQUIVO [--velocidade V] | relatorio | encerra\n"
    "  roteiro ARQUIVO          o roteiro (JSON) come\u00e7a a responder\n"
    "  roteiro-estado           o estado do roteiro e as regras disparadas\n"
    "  roteiro-relatorio | roteiro-encerra   o relat\u00f3rio do roteiro (1 se n\u00e3o cumprido)\n"
    "  estado | reinicia\n"
    "  espera display T TEXTO | espera chamada F [--vezes N] [--terminal T]\n"
    "         | espera serial T S|R TEXTO   [--limite SEGUNDOS]  (0 atendida, 1 no limite)\n"
    "A porta: --porta, --processo (o arquivo que o terminal virtual escreve), ou KOVASIM_CONTROLE.\n"
    "A chave do controle: KOVASIM_CONTROLE_CHAVE, ou o arquivo da porta (o do processo, ou o que indica a porta).\n";

namespace {

using Json = nlohmann::json;
using Erro = std::string;

std::optional<long long> Numero(const std::string& texto) {
  long long valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc{} || fim != texto.data() + texto.size() || texto.empty()) return std::nullopt;
  return valor;
}

std::string Consulta(const std::map<std::string, std::string>& opcoes) {
  std::string consulta;
  for (const char* nome : {"funcao", "terminal", "desde"}) {
    if (const auto opcao = opcoes.find(nome); opcao != opcoes.end()) {
      consulta += consulta.empty() ? '?' : '&';
      consulta.append(nome).append(1, '=').append(opcao->second);
    }
  }
  return consulta;
}

}  // namespace

std::optional<std::string> SemEscapes(const std::string& texto) {
  std::string bytes;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '\\') {
      bytes += texto[i];
      continue;
    }
    if (++i >= texto.size()) return std::nullopt;
    switch (texto[i]) {
      case 'r': bytes += '\r'; break;
      case 'n': bytes += '\n'; break;
      case 't': bytes += '\t'; break;
      case '\\': bytes += '\\'; break;
      case 'x': {
        unsigned valor = 0;
        if (i + 2 >= texto.size() || std::from_chars(texto.data() + i + 1, texto.data() + i + 3, valor, 16).ptr !=
                                             texto.data() + i + 3)
          return std::nullopt;
        bytes += controle::Utf8De1252(std::string(1, static_cast<char>(valor)));
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return bytes;
}

std::string ComEscapes(const std::string& texto) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string saida;
  for (const char c : texto) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') saida += "\\r";
    else if (c == '\n') saida += "\\n";
    else if (c == '\t') saida += "\\t";
    else if (c == '\\') saida += "\\\\";
    else if (byte < 0x20 || byte == 0x7F) saida += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    else saida += c;
  }
  return saida;
}

std::variant<Comando, std::string> LeComando(const std::vector<std::string>& argumentos) {
  Comando comando;
  std::vector<std::string> posicionais;
  std::map<std::string, std::string> opcoes;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& argumento = argumentos[i];
    if (argumento.rfind("--", 0) != 0 || argumento.size() == 2) {
      posicionais.push_back(argumento);
      continue;
    }
    if (i + 1 >= argumentos.size()) return Erro("Falta o valor de " + argumento + ".");
    opcoes[argumento.substr(2)] = argumentos[++i];
  }
  for (const auto& [nome, valor] : opcoes) {
    static const char* const kConhecidas[] = {"porta", "processo", "funcao", "terminal", "desde", "vezes", "limite", "velocidade"};
    if (std::find(std::begin(kConhecidas), std::end(kConhecidas), nome) == std::end(kConhecidas))
      return Erro("Op\u00e7\u00e3o desconhecida: --" + nome + ".");
    if (nome != "funcao" && nome != "velocidade" && nome != "limite" && !Numero(valor))
      return Erro("--" + nome + " deve ser um n\u00famero: " + valor + ".");
  }
  if (opcoes.contains("porta")) {
    const auto porta = Numero(opcoes["porta"]);
    if (*porta < 1 || *porta > 65535) return Erro("--porta deve estar entre 1 e 65535.");
    comando.porta = static_cast<std::uint16_t>(*porta);
  }
  if (opcoes.contains("processo")) comando.processo = static_cast<unsigned long>(*Numero(opcoes["processo"]));
  if (opcoes.contains("limite")) {
    try {
      comando.limite = std::stod(opcoes["limite"]);
    } catch (const std::exception&) {
      comando.limite = NAN;
    }
    if (!std::isfinite(comando.limite)) return Erro("--limite deve ser um n\u00famero de segundos.");
  }
  if (posicionais.empty()) return Erro("Falta o comando.");
  const std::string nome = posicionais[0];
  const auto quantos = [&](std::size_t n) { return posicionais.size() == n + 1; };
  const auto terminal = [&](std::size_t i) -> std::optional<std::string> {
    if (i >= posicionais.size() || !Numero(posicionais[i])) return std::nullopt;
    return "/v1/terminais/" + posicionais[i];
  };
  auto& req = comando.requisicao;
  const auto post = [&](const std::string& alvo, const Json& corpo) {
    req = {"POST", alvo, corpo.is_null() ? "" : corpo.dump()};
  };
  const Erro uso = "Comando \"" + nome + "\" com argumentos errados.";

  if (nome == "teclas" || nome == "leitura") {
    if (!quantos(2) || !terminal(1)) return uso;
    const auto texto = SemEscapes(posicionais[2]);
    if (!texto) return Erro("Escape inv\u00e1lido em " + posicionais[2] + ".");
    if (nome == "teclas") post(*terminal(1) + "/bytes", {{"bytes", *texto}});
    else post(*terminal(1) + "/leitura", {{"codigo", *texto}});
  } else if (nome == "pausa" || nome == "ruido") {
    if (!quantos(2) || !terminal(1) || !Numero(posicionais[2])) return uso;
    if (nome == "pausa") post(*terminal(1) + "/pausa", {{"leituras", *Numero(posicionais[2])}});
    else req = {"PUT", *terminal(1) + "/ruido", Json{{"valor", *Numero(posicionais[2])}}.dump()};
  } else if (nome == "esc" || nome == "timeout") {
    if (!quantos(1) || !terminal(1)) return uso;
    post(*terminal(1) + (nome == "esc" ? "/esc" : "/timeout-leitor"), nullptr);
  } else if (nome == "presente") {
    if (!quantos(2) || !terminal(1) || (posicionais[2] != "sim" && posicionais[2] != "nao")) return uso;
    req = {"PUT", *terminal(1) + "/presente", Json{{"presente", posicionais[2] == "sim"}}.dump()};
  } else if (nome == "display") {
    if (!quantos(1) || !terminal(1)) return uso;
    req = {"GET", *terminal(1) + "/display", ""};
    comando.saida = Saida::kDisplay;
  } else if (nome == "serial") {
    if (!quantos(2) || !terminal(1) || (posicionais[2] != "S" && posicionais[2] != "R")) return uso;
    req = {"GET", *terminal(1) + "/serial/" + posicionais[2], ""};
    comando.saida = Saida::kSerial;
  } else if (nome == "recusa" || nome == "custo") {
    if (!quantos(1) || !Numero(posicionais[1])) return uso;
    if (nome == "recusa") req = {"PUT", "/v1/recusa-serial", Json{{"enesima", *Numero(posicionais[1])}}.dump()};
    else req = {"PUT", "/v1/custo-chamada", Json{{"microssegundos", *Numero(posicionais[1])}}.dump()};
  } else if (nome == "chamadas" || nome == "contagem") {
    if (!quantos(0)) return uso;
    req = {"GET", std::string(nome == "chamadas" ? "/v1/chamadas" : "/v1/chamadas/contagem") + Consulta(opcoes), ""};
    comando.saida = nome == "chamadas" ? Saida::kChamadas : Saida::kContagem;
  } else if (nome == "reproduz" || nome == "roteiro") {
    if (!quantos(1)) return uso;
    comando.arquivo = posicionais[1];
    comando.velocidade = opcoes.contains("velocidade") ? opcoes["velocidade"] : "";
    comando.anexo = nome == "reproduz" ? Anexo::kGravacao : Anexo::kRoteiro;
    req = {"POST", nome == "reproduz" ? "/v1/reproducao" : "/v1/roteiro", ""};
    comando.saida = Saida::kJson;
  } else if (nome == "roteiro-estado") {
    if (!quantos(0)) return uso;
    req = {"GET", "/v1/roteiro", ""};
    comando.saida = Saida::kJson;
  } else if (nome == "roteiro-relatorio" || nome == "roteiro-encerra") {
    if (!quantos(0)) return uso;
    req = {nome == "roteiro-relatorio" ? "GET" : "DELETE", nome == "roteiro-relatorio" ? "/v1/roteiro/relatorio" : "/v1/roteiro", ""};
    comando.saida = Saida::kVeredito;
  } else if (nome == "relatorio" || nome == "encerra") {
    if (!quantos(0)) return uso;
    req = {nome == "relatorio" ? "GET" : "DELETE", nome == "relatorio" ? "/v1/reproducao/relatorio" : "/v1/reproducao", ""};
    comando.saida = Saida::kRelatorio;
  } else if (nome == "estado" || nome == "reinicia") {
    if (!quantos(0)) return uso;
    req = {nome == "estado" ? "GET" : "POST", nome == "estado" ? "/v1/estado" : "/v1/reinicia", ""};
    comando.saida = Saida::kJson;
  } else if (nome == "espera") {
    const std::string tipo = posicionais.size() > 1 ? posicionais[1] : "";
    Json condicao;
    if (tipo == "display" && quantos(3) && terminal(2)) {
      const auto texto = SemEscapes(posicionais[3]);
      if (!texto) return uso;
      condicao = {{"tipo", "display"}, {"terminal", *Numero(posicionais[2])}, {"contem", *texto}};
    } else if (tipo == "serial" && quantos(4) && terminal(2) && (posicionais[3] == "S" || posicionais[3] == "R")) {
      const auto texto = SemEscapes(posicionais[4]);
      if (!texto) return uso;
      condicao = {{"tipo", "serial"}, {"terminal", *Numero(posicionais[2])}, {"porta", posicionais[3]}, {"bytes", *texto}};
    } else if (tipo == "chamada" && quantos(2)) {
      const auto vezes = opcoes.contains("vezes") ? *Numero(opcoes["vezes"]) : 1;
      condicao = {{"tipo", "chamadas"}, {"funcao", posicionais[2]}, {"vezes", std::max(vezes, 1LL)}};
      for (const char* nome : {"terminal", "desde"}) {
        if (opcoes.contains(nome)) condicao[nome] = *Numero(opcoes[nome]);
      }
    } else {
      return uso;
    }
    comando.condicao = condicao.dump();
    req = {"POST", "/v1/espera", CorpoDaEspera(comando.condicao, comando.limite)};
  } else {
    return Erro("Comando desconhecido: " + nome + ".");
  }
  return comando;
}

std::string CorpoDaEspera(const std::string& condicao, double segundos) {
  const double limitado = std::clamp(segundos, 0.0, kLimiteDeUmaEspera);
  return Json{{"condicao", Json::parse(condicao)}, {"limite_ms", static_cast<long long>(limitado * 1000)}}.dump();
}

std::optional<std::string> CorpoComOArquivo(const Comando& comando, const std::string& texto) {
  const std::string nome = comando.arquivo.substr(comando.arquivo.find_last_of("\\/") + 1);
  Json corpo = {{"nome", nome}};
  if (comando.anexo == Anexo::kRoteiro) {
    corpo["roteiro"] = texto;
  } else {
    corpo["gravacao"] = controle::Utf8De1252(texto);
    if (!comando.velocidade.empty()) corpo["velocidade"] = comando.velocidade;
  }
  try {
    return corpo.dump();
  } catch (const Json::type_error&) {
    return std::nullopt;  // bytes that are no UTF-8
  }
}

bool NaoCumprido(const Comando& comando, const std::string& resposta) {
  if (comando.saida != Saida::kVeredito) return false;
  const Json json = Json::parse(resposta, nullptr, false);
  return !json.is_object() || !json.value("cumprido", false);
}

}  // namespace kova::cliente
