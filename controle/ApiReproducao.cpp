// The control API's paths of the replay: one started from a recording's
// text sent in the request (never a file's path: the API reads and writes
// no file a client names), where it stands, its report, its end.
#include <array>

#include "CargaDaReproducao.h"
#include "Gravacao.h"
#include "ReproducaoNoProcesso.h"
#include "Rotas.h"
#include "Texto1252Json.h"

namespace kova::controle {
namespace {

Ritmo RitmoDoCorpo(const Json& corpo) {
  const auto velocidade = corpo.find("velocidade");
  if (velocidade == corpo.end()) return Ritmo{};
  if (velocidade->is_number() && velocidade->get<double>() == 0) return Ritmo{1.0, true};
  if (velocidade->is_number() && velocidade->get<double>() > 0) return Ritmo{velocidade->get<double>(), false};
  if (velocidade->is_string()) {
    if (const auto ritmo = RitmoDoTexto(velocidade->get_ref<const std::string&>())) return *ritmo;
  }
  throw ErroApi{400, "A velocidade deve ser 0 ou \"imediata\" (tudo de uma vez) ou um n\u00famero maior que 0."};
}

Json Situacao(const Rede& rede) {
  const Reproducao* emCurso = kova::reproducao::EmCurso(rede);
  if (emCurso == nullptr) return {{"emCurso", false}};
  const SituacaoDaReproducao situacao = emCurso->Situacao();
  return {{"emCurso", true},
          {"semDesvios", emCurso->SemDesvios()},
          {"linha", situacao.linha},
          {"linhas", situacao.linhas},
          {"conferidas", situacao.conferidas},
          {"desviadas", situacao.desviadas},
          {"naoUsadas", situacao.naoUsadas},
          {"primeiroDesvio", Utf8De1252(situacao.primeiroDesvio)}};
}

Json Relatorio(const Rede& rede) { return {{"relatorio", Utf8De1252(reproducao::Relatorio(rede))}}; }

const std::array kRotas = {
    Rota{"POST", caminho::kReproducao,
         [](const Contexto& c) {
           const Ritmo ritmo = RitmoDoCorpo(c.corpo);
           const std::string texto = Bytes(c.corpo, "gravacao");
           std::string nome = "gravacao";
           if (c.corpo.contains("nome")) nome = Bytes(c.corpo, "nome");
           // Loaded before the lock: a long recording holds up no library call.
           auto carregada = CarregaReproducao(texto, ritmo);
           if (const auto* erro = std::get_if<formato::ErroDeLeitura>(&carregada))
             throw ErroApi{400, "Grava\u00e7\u00e3o n\u00e3o reproduzida" +
                                    (erro->linha != 0 ? ", linha " + std::to_string(erro->linha) : std::string()) +
                                    ": " + erro->mensagem};
           const auto trava = c.rede.Trava();
           reproducao::Comeca(c.rede, std::move(std::get<std::unique_ptr<Reproducao>>(carregada)), std::move(nome));
           return Resultado{201, Situacao(c.rede)};
         }},
    Rota{"GET", caminho::kReproducao, Le<Situacao>},
    Rota{"GET", caminho::kRelatorioDaReproducao, Le<Relatorio>},
    Rota{"DELETE", caminho::kReproducao,
         [](const Contexto& c) {
           const auto trava = c.rede.Trava();
           kova::reproducao::Encerra(c.rede);
           return Resultado{200, Relatorio(c.rede)};
         }},
};

}  // namespace

std::span<const Rota> RotasDaReproducao() { return kRotas; }

}  // namespace kova::controle
