// KovaSim.exe's commands (see Comando.h).
#include "Comando.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <nlohmann/json.hpp>

#include "Caminhos.h"
#include "Texto.h"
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

// What a command's argument is, in the order the line gives them.
enum class Argumento { kNenhum, kTerminal, kTexto, kNumero, kSimNao, kPorta, kArquivo };

// One command: the request it makes of the API, and how its answer shows.
struct Ordem {
  const char* nome;
  const char* metodo;
  const char* caminho;  // its {n} the kTerminal argument, its {porta} the kPorta one
  Argumento argumentos[2];
  const char* campo = nullptr;  // the body's one field, the last argument's value; none: no body
  Saida saida = Saida::kNada;
  Anexo anexo = Anexo::kNenhum;  // the kArquivo argument's kind
  bool consulta = false;         // --funcao, --terminal and --desde as the query
};

namespace caminho = controle::caminho;
using enum Argumento;

// Every command but espera, whose condition takes a shape of its own.
constexpr Ordem kOrdens[] = {
    {"teclas", "POST", caminho::kBytes, {kTerminal, kTexto}, "bytes"},
    {"leitura", "POST", caminho::kLeitura, {kTerminal, kTexto}, "codigo"},
    {"pausa", "POST", caminho::kPausa, {kTerminal, kNumero}, "leituras"},
    {"ruido", "PUT", caminho::kRuido, {kTerminal, kNumero}, "valor"},
    {"esc", "POST", caminho::kEsc, {kTerminal}},
    {"timeout", "POST", caminho::kTimeoutLeitor, {kTerminal}},
    {"presente", "PUT", caminho::kPresente, {kTerminal, kSimNao}, "presente"},
    {"display", "GET", caminho::kDisplay, {kTerminal}, nullptr, Saida::kDisplay},
    {"serial", "GET", caminho::kSerial, {kTerminal, kPorta}, nullptr, Saida::kSerial},
    {"recusa", "PUT", caminho::kRecusaSerial, {kNumero}, "enesima"},
    {"custo", "PUT", caminho::kCustoChamada, {kNumero}, "microssegundos"},
    {"chamadas", "GET", caminho::kChamadas, {}, nullptr, Saida::kChamadas, Anexo::kNenhum, true},
    {"contagem", "GET", caminho::kContagem, {}, nullptr, Saida::kContagem, Anexo::kNenhum, true},
    {"reproduz", "POST", caminho::kReproducao, {kArquivo}, nullptr, Saida::kJson, Anexo::kGravacao},
    {"relatorio", "GET", caminho::kRelatorioDaReproducao, {}, nullptr, Saida::kRelatorio},
    {"encerra", "DELETE", caminho::kReproducao, {}, nullptr, Saida::kRelatorio},
    {"roteiro", "POST", caminho::kRoteiro, {kArquivo}, nullptr, Saida::kJson, Anexo::kRoteiro},
    {"roteiro-estado", "GET", caminho::kRoteiro, {}, nullptr, Saida::kJson},
    {"roteiro-relatorio", "GET", caminho::kRelatorioDoRoteiro, {}, nullptr, Saida::kVeredito},
    {"roteiro-encerra", "DELETE", caminho::kRoteiro, {}, nullptr, Saida::kVeredito},
    {"estado", "GET", caminho::kEstado, {}, nullptr, Saida::kJson},
    {"reinicia", "POST", caminho::kReinicia, {}, nullptr, Saida::kJson},
};

using Opcoes = std::map<std::string, std::string>;

// The options into `opcoes` (checked, and those of the command itself
// into `comando`), the rest into `posicionais`.
std::optional<Erro> LeOpcoes(const std::vector<std::string>& argumentos, std::vector<std::string>& posicionais,
                             Opcoes& opcoes, Comando& comando) {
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
  return std::nullopt;
}

// The request of a command of kOrdens, into `comando`; `uso` when its
// arguments are not the ones it takes.
std::optional<Erro> LeOrdem(const Ordem& ordem, const std::vector<std::string>& posicionais, const Opcoes& opcoes,
                            const Erro& uso, Comando& comando) {
  const std::size_t quantos = std::size(ordem.argumentos) - std::ranges::count(ordem.argumentos, kNenhum);
  if (posicionais.size() != quantos + 1) return uso;
  std::string alvo = ordem.caminho;
  const auto substitui = [&](std::string_view parte, const std::string& valor) {
    alvo.replace(alvo.find(parte), parte.size(), valor);
  };
  Json valor;
  for (std::size_t i = 0; i < quantos; ++i) {
    const std::string& argumento = posicionais[i + 1];
    const Argumento tipo = ordem.argumentos[i];
    if ((tipo == kTerminal || tipo == kNumero) && !Numero(argumento)) return uso;
    if (tipo == kSimNao && argumento != "sim" && argumento != "nao") return uso;
    if (tipo == kPorta && argumento != "S" && argumento != "R") return uso;
    if (tipo == kTerminal) substitui("{n}", argumento);
    else if (tipo == kPorta) substitui("{porta}", argumento);
    else if (tipo == kNumero) valor = *Numero(argumento);
    else if (tipo == kSimNao) valor = argumento == "sim";
    else if (tipo == kArquivo) comando.arquivo = argumento;
    else if (const auto texto = SemEscapes(argumento)) valor = *texto;
    else return Erro("Escape inv\u00e1lido em " + argumento + ".");
  }
  if (ordem.consulta) alvo += Consulta(opcoes);
  if (ordem.anexo != Anexo::kNenhum) {
    comando.anexo = ordem.anexo;
    comando.velocidade = opcoes.contains("velocidade") ? opcoes.at("velocidade") : "";
  }
  comando.requisicao = {ordem.metodo, alvo, ordem.campo == nullptr ? "" : Json{{ordem.campo, valor}}.dump()};
  comando.saida = ordem.saida;
  return std::nullopt;
}

// espera's condition: display T TEXTO, serial T S|R TEXTO or chamada F.
std::optional<Json> CondicaoDaEspera(const std::vector<std::string>& posicionais, const Opcoes& opcoes) {
  const std::string tipo = posicionais.size() > 1 ? posicionais[1] : "";
  const auto quantos = [&](std::size_t n) { return posicionais.size() == n + 1; };
  if (tipo == "display" && quantos(3) && Numero(posicionais[2])) {
    const auto texto = SemEscapes(posicionais[3]);
    if (!texto) return std::nullopt;
    return Json{{"tipo", "display"}, {"terminal", *Numero(posicionais[2])}, {"contem", *texto}};
  }
  if (tipo == "serial" && quantos(4) && Numero(posicionais[2]) && (posicionais[3] == "S" || posicionais[3] == "R")) {
    const auto texto = SemEscapes(posicionais[4]);
    if (!texto) return std::nullopt;
    return Json{{"tipo", "serial"}, {"terminal", *Numero(posicionais[2])}, {"porta", posicionais[3]}, {"bytes", *texto}};
  }
  if (tipo != "chamada" || !quantos(2)) return std::nullopt;
  const auto vezes = opcoes.contains("vezes") ? *Numero(opcoes.at("vezes")) : 1;
  Json condicao = {{"tipo", "chamadas"}, {"funcao", posicionais[2]}, {"vezes", std::max(vezes, 1LL)}};
  for (const char* nome : {"terminal", "desde"}) {
    if (opcoes.contains(nome)) condicao[nome] = *Numero(opcoes.at(nome));
  }
  return condicao;
}

}  // namespace

std::optional<std::string> SemEscapes(const std::string& texto) {
  std::string bytes;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '\\') {
      bytes += texto[i];
      continue;
    }
    // A command line's text is not quoted: \" is no escape of it.
    const auto escape = formato::EscapeNoInicio(std::string_view(texto).substr(i));
    if (!escape || texto[i + 1] == '"') return std::nullopt;
    bytes += controle::Utf8De1252(std::string(1, static_cast<char>(escape->byte)));
    i += escape->tamanho - 1;
  }
  return bytes;
}

std::string ComEscapes(const std::string& texto) {
  std::string saida;
  for (const char c : texto) {
    // UTF-8's own bytes and the quote stay as they are.
    const auto byte = static_cast<unsigned char>(c);
    saida += byte < 0x20 || byte == 0x7F || c == '\\' ? formato::ByteEscapado(byte) : std::string(1, c);
  }
  return saida;
}

std::variant<Comando, std::string> LeComando(const std::vector<std::string>& argumentos) {
  Comando comando;
  std::vector<std::string> posicionais;
  Opcoes opcoes;
  if (auto erro = LeOpcoes(argumentos, posicionais, opcoes, comando)) return *erro;
  if (posicionais.empty()) return Erro("Falta o comando.");
  const std::string& nome = posicionais[0];
  const Erro uso = "Comando \"" + nome + "\" com argumentos errados.";
  if (nome == "espera") {
    const auto condicao = CondicaoDaEspera(posicionais, opcoes);
    if (!condicao) return uso;
    comando.condicao = condicao->dump();
    comando.requisicao = {"POST", caminho::kEspera, CorpoDaEspera(comando.condicao, comando.limite)};
    return comando;
  }
  const auto ordem = std::ranges::find(kOrdens, nome, &Ordem::nome);
  if (ordem == std::end(kOrdens)) return Erro("Comando desconhecido: " + nome + ".");
  if (auto erro = LeOrdem(*ordem, posicionais, opcoes, uso, comando)) return *erro;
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
