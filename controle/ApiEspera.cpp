// The control API's paths of waits: POST /v1/espera answers once its
// condition holds, or at its limit (Esperas.h says how, CondicaoDeEspera.h
// what it waits for); GET /v1/espera tells how many are pending.
#include <array>

#include "Esperas.h"
#include "Rotas.h"

namespace kova::controle {
namespace {

const std::array kRotas = {
    Rota{"POST", caminho::kEspera,
         [](const Contexto& c) {
           const auto campo = c.corpo.find("condicao");
           if (campo == c.corpo.end()) throw ErroApi{400, "Falta o campo \"condicao\"."};
           auto condicao = LeCondicao(*campo);
           const int limiteMs = Inteiro(c.corpo, "limite_ms", 0, Esperas::kLimiteMaximoMs);
           for (const auto& [nome, valor] : c.corpo.items()) {
             if (nome != "condicao" && nome != "limite_ms")
               throw ErroApi{400, "O campo \"" + nome + "\" n\u00e3o vale para a espera."};
           }
           if (c.adiamento == nullptr) {
             // No server to answer later: only a condition that holds now.
             {
               const auto trava = c.rede.Trava();
               condicao->Observa(c.rede);
             }
             if (condicao->Cumprida()) return Resultado{200, {{"cumprida", true}, {"milissegundos", 0}}};
             return Resultado{503, {{"erro", "Sem esperas neste servidor."}}};
           }
           auto resultado = c.adiamento->esperas.Espera(std::move(condicao), limiteMs, c.adiamento->conclui);
           if (resultado) return std::move(*resultado);
           c.adiamento->adiado = true;
           return Resultado{};
         }},
    Rota{"GET", caminho::kEspera,
         [](const Contexto& c) {
           const std::size_t pendentes = c.adiamento != nullptr ? c.adiamento->esperas.Pendentes() : 0;
           return Resultado{200, {{"pendentes", pendentes}, {"maximo", Esperas::kMaximo}}};
         }},
};

}  // namespace

std::span<const Rota> RotasDaEspera() { return kRotas; }

}  // namespace kova::controle
