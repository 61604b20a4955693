// The control API's entry: the refusals, the path found in the tables of
// paths, the body read as JSON; and the paths of the network as a whole
// (version, state, reset, the serial refusal, the cost per call).
#include "ApiControle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <exception>
#include <variant>

#include "Consulta.h"
#include "DocumentoOpenApi.h"
#include "JsonDeFora.h"
#include "Reproducao.h"
#include "RoteiroNoProcesso.h"
#include "Rotas.h"
#include "Texto1252Json.h"

namespace kova::controle {
namespace {

Resposta ComErro(int status, const std::string& mensagem) { return RespostaDe(status, Json{{"erro", mensagem}}); }

std::string Minusculas(std::string texto) {
  std::transform(texto.begin(), texto.end(), texto.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return texto;
}

bool HostDoLaco(const std::string& host, std::uint16_t porta) {
  const std::string minusculo = Minusculas(host);
  const std::string_view texto = minusculo;
  const auto doisPontos = texto.rfind(':');
  if (doisPontos == std::string_view::npos || texto.substr(doisPontos + 1) != std::to_string(porta)) return false;
  const std::string_view nome = texto.substr(0, doisPontos);
  return nome == "127.0.0.1" || nome == "[::1]" || nome == "localhost";
}

// Only from 0 to `maior`, in digits alone.
std::optional<int> Numero(std::string_view texto, int maior) {
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc{} || fim != texto.data() + texto.size() || texto.empty() || valor < 0 || valor > maior)
    return std::nullopt;
  return valor;
}

// The target in absolute form ("http://127.0.0.1:8411/v1/versao"): its
// authority; nothing for the usual form, a path.
constexpr std::string_view kEsquema = "http://";
std::optional<std::string_view> AutoridadeDoAlvo(std::string_view alvo) {
  if (alvo.size() < kEsquema.size() || Minusculas(std::string(alvo.substr(0, kEsquema.size()))) != kEsquema)
    return std::nullopt;
  const std::string_view resto = alvo.substr(kEsquema.size());
  return resto.substr(0, resto.find_first_of("/?"));
}

// The path and query of the target, in either form.
std::string_view CaminhoDoAlvo(std::string_view alvo) {
  const auto autoridade = AutoridadeDoAlvo(alvo);
  return autoridade ? alvo.substr(kEsquema.size() + autoridade->size()) : alvo;
}

// Why the request's Host cannot be trusted, as HTTP/1.1 has it (400): more
// than one Host, or a Host that is not the absolute target's authority.
std::optional<std::string> HostAmbiguo(const Pedido& pedido) {
  if (pedido.hostRepetido) return "Pedido recusado: mais de um cabe\u00e7alho Host.";
  const auto autoridade = AutoridadeDoAlvo(pedido.alvo);
  if (autoridade && Minusculas(std::string(*autoridade)) != Minusculas(pedido.host))
    return "Pedido recusado: o Host n\u00e3o \u00e9 o endere\u00e7o do alvo.";
  return std::nullopt;
}

// What the JSON reader refused in a body.
std::string CorpoRecusado(const roteiro::FalhaDoJson& falha) {
  switch (falha.tipo) {
    case roteiro::FalhaDoJson::Tipo::kFundoDemais:
      return "O corpo do pedido tem listas e objetos uns dentro dos outros em mais de " +
             std::to_string(roteiro::kProfundidadeMaxima) + " n\u00edveis.";
    case roteiro::FalhaDoJson::Tipo::kNumeroGrande:
      return "O corpo do pedido tem um n\u00famero grande demais em \"" + falha.campo + "\".";
    case roteiro::FalhaDoJson::Tipo::kSintaxe: break;
  }
  return "O corpo do pedido n\u00e3o \u00e9 JSON v\u00e1lido.";
}

std::vector<std::string_view> Partes(std::string_view caminho) {
  std::vector<std::string_view> partes;
  while (!caminho.empty()) {
    if (caminho.front() == '/') {
      caminho.remove_prefix(1);
      continue;
    }
    const auto barra = caminho.find('/');
    partes.push_back(caminho.substr(0, barra));
    caminho = barra == std::string_view::npos ? std::string_view() : caminho.substr(barra);
  }
  return partes;
}

// Whether the path's parts fit the route's, with its numbers and port.
bool Casa(const Rota& rota, const std::vector<std::string_view>& partes, Contexto& contexto) {
  const auto modelo = Partes(rota.caminho);
  if (modelo.size() != partes.size()) return false;
  contexto.numeros.clear();
  for (std::size_t i = 0; i < modelo.size(); ++i) {
    if (modelo[i] == "{n}") {
      contexto.numeros.emplace_back(partes[i]);
    } else if (modelo[i] == "{porta}") {
      if (partes[i] != "S" && partes[i] != "R") return false;
      contexto.porta = std::string(partes[i]);
    } else if (modelo[i] != partes[i]) {
      return false;
    }
  }
  return true;
}

Json Estado(const Rede& rede) {
  return {{"comunicacaoAberta", rede.ComunicacaoAberta()},
          {"protocolo", rede.Protocolo()},
          {"custoChamada", rede.CustoChamada()},
          {"recusaSerial", rede.RecusaSerialPendente()},
          {"totalChamadas", rede.TotalChamadas()},
          {"reproducaoEmCurso", kova::reproducao::EmCurso(rede) != nullptr},
          {"roteiroEmCurso", roteiro::EmCurso(rede) != nullptr}};
}

Json RecusaSerial(const Rede& rede) { return {{"enesima", rede.RecusaSerialPendente()}}; }
Json CustoChamada(const Rede& rede) { return {{"microssegundos", rede.CustoChamada()}}; }

const std::array kRotasGerais = {
    Rota{"GET", caminho::kVersao, [](const Contexto&) { return Resultado{200, {{"api", kVersaoApi}}}; }},
    // The document of this API, as built in; it touches no state of the network.
    Rota{"GET", caminho::kOpenApi, [](const Contexto&) { return Resultado{200, Json::parse(DocumentoOpenApi())}; }},
    Rota{"GET", caminho::kEstado, Le<Estado>},
    Rota{"POST", caminho::kReinicia,
         [](const Contexto& c) {
           const auto trava = c.rede.Trava();
           c.rede.Reinicia();
           return Resultado{200, Estado(c.rede)};
         }},
    Rota{"GET", caminho::kRecusaSerial, Le<RecusaSerial>},
    Rota{"PUT", caminho::kRecusaSerial,
         [](const Contexto& c) {
           const int enesima = Inteiro(c.corpo, "enesima", 0, 1'000'000'000);
           const auto trava = c.rede.Trava();
           c.rede.RecusaSerial(enesima);
           return Resultado{200, RecusaSerial(c.rede)};
         }},
    Rota{"GET", caminho::kCustoChamada, Le<CustoChamada>},
    Rota{"PUT", caminho::kCustoChamada,
         [](const Contexto& c) {
           const int custo = Inteiro(c.corpo, "microssegundos", 0, 10'000'000);
           const auto trava = c.rede.Trava();
           c.rede.DefineCustoChamada(static_cast<std::uint32_t>(custo));
           return Resultado{200, CustoChamada(c.rede)};
         }},
};

// The route that takes the method at the path, the path's numbers and port
// read into `contexto`; else the answer 404 or 405.
std::variant<const Rota*, Resposta> Acha(const std::string& metodo, std::string_view caminho, Contexto& contexto) {
  const auto partes = Partes(caminho);
  std::string permitidos;
  for (const auto& tabela : TabelasDeRotas()) {
    for (const Rota& rota : tabela) {
      if (!Casa(rota, partes, contexto)) continue;
      if (metodo == rota.metodo) return &rota;
      permitidos += (permitidos.empty() ? "" : ", ") + std::string(rota.metodo);
    }
  }
  if (permitidos.empty()) return ComErro(404, "Caminho desconhecido: " + std::string(caminho));
  Resposta resposta = ComErro(405, "O caminho n\u00e3o aceita " + metodo + "; aceita " + permitidos + ".");
  resposta.permitidos = permitidos;
  return resposta;
}

// No answer when the handler answers later (Adiamento).
std::optional<Resposta> Encaminha(Rede& rede, const Pedido& pedido, Adiamento* adiamento) {
  // Every text of the request may come back in an answer's JSON.
  if (!formato::Utf8Valido(pedido.alvo) || !formato::Utf8Valido(pedido.metodo))
    return ComErro(400, "O m\u00e9todo ou o alvo do pedido n\u00e3o \u00e9 texto UTF-8.");
  const std::string_view alvo = CaminhoDoAlvo(pedido.alvo);
  const auto interrogacao = alvo.find('?');
  Json corpo = Json::object();
  Contexto contexto{rede, corpo, {}, {}, {}, adiamento};
  const auto rota = Acha(pedido.metodo, alvo.substr(0, interrogacao), contexto);
  if (const auto* resposta = std::get_if<Resposta>(&rota)) return *resposta;
  const Rota* achada = std::get<const Rota*>(rota);
  if (interrogacao != std::string_view::npos) contexto.consulta = Consulta(alvo.substr(interrogacao + 1));
  for (const auto& [nome, valor] : contexto.consulta)
    if (!formato::Utf8Valido(nome) || !formato::Utf8Valido(valor))
      return ComErro(400, "A consulta do pedido n\u00e3o \u00e9 texto UTF-8.");
  if (!pedido.corpo.empty()) {
    auto lido = roteiro::LeJson(pedido.corpo);
    if (const auto* falha = std::get_if<roteiro::FalhaDoJson>(&lido)) return ComErro(400, CorpoRecusado(*falha));
    corpo = std::move(std::get<Json>(lido));
    if (!corpo.is_object()) return ComErro(400, "O corpo do pedido deve ser um objeto JSON.");
  }
  try {
    const Resultado resultado = achada->atende(contexto);
    if (adiamento != nullptr && adiamento->adiado) return std::nullopt;
    return RespostaDe(resultado.status, resultado.corpo);
  } catch (const ErroApi& erro) {
    return ComErro(erro.status, erro.mensagem);
  }
}

[[noreturn]] void Falta(const char* nome, const char* tipo) {
  throw ErroApi{400, std::string("O campo \"") + nome + "\" deve ser " + tipo + "."};
}

// Refused, else routed; an unexpected failure a 500.
std::optional<Resposta> Recebe(Rede& rede, const Pedido& pedido, std::uint16_t porta, Adiamento* adiamento) {
  try {
    if (pedido.temOrigem)
      return ComErro(403, "Pedido recusado: tem o cabe\u00e7alho Origin (uma p\u00e1gina da web n\u00e3o comanda o terminal virtual).");
    if (const auto recusa = HostAmbiguo(pedido)) return ComErro(400, *recusa);
    if (!HostDoLaco(pedido.host, porta))
      return ComErro(403, "Pedido recusado: o Host deve ser 127.0.0.1:" + std::to_string(porta) + ", [::1]:" +
                              std::to_string(porta) + " ou localhost:" + std::to_string(porta) + ".");
    return Encaminha(rede, pedido, adiamento);
  } catch (const std::exception&) {
    if (adiamento != nullptr && adiamento->adiado) return std::nullopt;
    return ComErro(500, "Erro interno do terminal virtual.");
  }
}

}  // namespace

std::span<const std::span<const Rota>> TabelasDeRotas() {
  static const std::array tabelas = {std::span<const Rota>(kRotasGerais), RotasDeTerminais(), RotasDeChamadas(),
                                     RotasDaReproducao(), RotasDoRoteiro(), RotasDaEspera()};
  return tabelas;
}

Resposta Atende(Rede& rede, const Pedido& pedido, std::uint16_t porta) {
  return *Recebe(rede, pedido, porta, nullptr);
}

std::optional<Resposta> Atende(Rede& rede, const Pedido& pedido, std::uint16_t porta, Esperas& esperas,
                               Conclusao conclui) {
  Adiamento adiamento{esperas, std::move(conclui)};
  return Recebe(rede, pedido, porta, &adiamento);
}

Resposta RespostaDe(int status, const Json& corpo) {
  return {status, corpo.dump(-1, ' ', false, Json::error_handler_t::replace), {}};
}

int Inteiro(const Json& corpo, const char* nome, int minimo, int maximo) {
  const auto campo = corpo.find(nome);
  if (campo == corpo.end() || !campo->is_number_integer()) Falta(nome, "um n\u00famero inteiro");
  const auto valor = roteiro::InteiroEntre(*campo, minimo, maximo);
  if (!valor)
    throw ErroApi{400, std::string("O campo \"") + nome + "\" deve estar entre " + std::to_string(minimo) + " e " +
                           std::to_string(maximo) + "."};
  return static_cast<int>(*valor);
}

bool Booleano(const Json& corpo, const char* nome) {
  const auto campo = corpo.find(nome);
  if (campo == corpo.end() || !campo->is_boolean()) Falta(nome, "true ou false");
  return campo->get<bool>();
}

const std::string& Texto(const Json& corpo, const char* nome) {
  const auto campo = corpo.find(nome);
  if (campo == corpo.end() || !campo->is_string()) Falta(nome, "um texto");
  return campo->get_ref<const std::string&>();
}

std::string Bytes(const Json& corpo, const char* nome) {
  auto bytes = Utf8Para1252(Texto(corpo, nome));
  if (!bytes) throw ErroApi{400, std::string("O campo \"") + nome + "\" tem caracteres fora do Windows-1252."};
  return std::move(*bytes);
}

int Terminal(const Contexto& contexto) {
  const std::string& texto = contexto.numeros.at(0);
  const auto terminal = Numero(texto, kMaiorTerminal);
  if (!terminal)
    throw ErroApi{400, "Terminal inv\u00e1lido: " + texto + " (de 0 a " + std::to_string(kMaiorTerminal) + ")."};
  return *terminal;
}

}  // namespace kova::controle
