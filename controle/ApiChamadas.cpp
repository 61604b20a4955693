// The control API's paths of the journal of library calls: the calls, since
// a number, of one function, of one terminal; how many; clearing it.
//
// Each call has its number since the library was loaded (the first is 1),
// which stays the same when older calls leave the journal: a client that
// remembers the next number ("proxima") asks for what is new since.
#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "FormatoPainel.h"
#include "Rotas.h"
#include "Texto1252Json.h"

namespace kova::controle {
namespace {

// At most this many calls an answer; "proxima" says where to go on.
constexpr std::uint64_t kLimitePadrao = 1000;
constexpr std::uint64_t kLimiteMaximo = 10000;

struct Filtro {
  std::uint64_t desde = 1;
  std::optional<KovaSimFuncao> funcao;
  std::optional<int> terminal;
  std::uint64_t limite = kLimitePadrao;

  bool Aceita(const Chamada& chamada) const {
    if (funcao && chamada.funcao != *funcao) return false;
    if (terminal && (!NomeiaTerminal(chamada.funcao) || chamada.argumentos[0] != *terminal)) return false;
    return true;
  }
};

std::uint64_t NumeroNaConsulta(const Contexto& c, const char* nome, std::uint64_t padrao, std::uint64_t maximo) {
  const auto valor = c.consulta.find(nome);
  if (valor == c.consulta.end()) return padrao;
  // Digits alone: no sign, no blank, nothing wrapped.
  const std::string& texto = valor->second;
  std::uint64_t numero = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
  if (erro == std::errc{} && fim == texto.data() + texto.size() && !texto.empty() && numero <= maximo) return numero;
  throw ErroApi{400, std::string("O par\u00e2metro \"") + nome + "\" deve ser um n\u00famero de 0 a " +
                         std::to_string(maximo) + "."};
}

Filtro FiltroDaConsulta(const Contexto& c) {
  Filtro filtro;
  filtro.desde = NumeroNaConsulta(c, "desde", 1, UINT64_MAX);
  filtro.limite = NumeroNaConsulta(c, "limite", kLimitePadrao, kLimiteMaximo);
  if (c.consulta.contains("terminal"))
    filtro.terminal = static_cast<int>(NumeroNaConsulta(c, "terminal", 0, kMaiorTerminal));
  if (const auto nome = c.consulta.find("funcao"); nome != c.consulta.end()) {
    filtro.funcao = FuncaoDoNome(nome->second);
    if (!filtro.funcao) throw ErroApi{400, "Fun\u00e7\u00e3o desconhecida: " + nome->second + "."};
  }
  return filtro;
}

Json DaChamada(const Chamada& chamada, std::uint64_t numero) {
  Json json = {{"numero", numero},
               {"funcao", NomeDaFuncao(chamada.funcao)},
               {"argumentos", std::vector<int>(chamada.argumentos.begin(),
                                               chamada.argumentos.begin() + chamada.numeroArgumentos)},
               {"resultado", chamada.resultado},
               {"milissegundos", chamada.milissegundos},
               {"thread", chamada.thread}};
  if (chamada.temTexto) {
    json["texto"] = Utf8De1252(chamada.texto);
    json["tamanhoTexto"] = chamada.tamanhoTexto;
  }
  return json;
}

// Calls the filter takes from `desde` on, each handed to `usa` until it
// says no more.
template <typename Usa>
void Percorre(const Rede& rede, const Filtro& filtro, Usa usa) {
  const auto& chamadas = rede.Chamadas();
  const std::uint64_t primeira = rede.PrimeiraChamada();
  for (std::uint64_t i = filtro.desde > primeira ? filtro.desde - primeira : 0; i < chamadas.size(); ++i) {
    if (filtro.Aceita(chamadas[i]) && !usa(chamadas[i], primeira + i)) return;
  }
}

const std::array kRotas = {
    Rota{"GET", caminho::kChamadas,
         [](const Contexto& c) {
           const Filtro filtro = FiltroDaConsulta(c);
           // Copied under the lock, written as JSON after it.
           std::vector<std::pair<Chamada, std::uint64_t>> copiadas;
           std::uint64_t proxima = 0;
           std::uint64_t total = 0;
           {
             const auto trava = c.rede.Trava();
             total = c.rede.TotalChamadas();
             proxima = std::max(filtro.desde, total + 1);
             Percorre(c.rede, filtro, [&](const Chamada& chamada, std::uint64_t numero) {
               if (copiadas.size() == filtro.limite) {
                 proxima = numero;
                 return false;
               }
               copiadas.emplace_back(chamada, numero);
               return true;
             });
           }
           Json lista = Json::array();
           for (const auto& [chamada, numero] : copiadas) lista.push_back(DaChamada(chamada, numero));
           return Resultado{200, {{"chamadas", lista}, {"proxima", proxima}, {"total", total}}};
         }},
    Rota{"GET", caminho::kContagem,
         [](const Contexto& c) {
           const Filtro filtro = FiltroDaConsulta(c);
           const auto trava = c.rede.Trava();
           return Resultado{200, {{"contagem", c.rede.Conta(filtro.funcao, filtro.terminal, filtro.desde)}}};
         }},
    Rota{"DELETE", caminho::kChamadas,
         [](const Contexto& c) {
           const auto trava = c.rede.Trava();
           c.rede.LimpaChamadas();
           return Resultado{200, {{"total", c.rede.TotalChamadas()}}};
         }},
};

}  // namespace

std::span<const Rota> RotasDeChamadas() { return kRotas; }

std::optional<KovaSimFuncao> FuncaoDoNome(std::string_view nome) {
  for (int numero = KovaSim_IniciaComunicacao; numero <= KovaSim_LeituraCodigoBarras; ++numero) {
    if (NomeDaFuncao(static_cast<KovaSimFuncao>(numero)) == nome) return static_cast<KovaSimFuncao>(numero);
  }
  return std::nullopt;
}

}  // namespace kova::controle
