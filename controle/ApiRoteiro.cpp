// The control API's paths of a scripted terminal: one started from the
// script's text sent in the request (never a file's path: the API reads and
// writes no file a client names), its state and the rules that fired, its
// report with the expectations met or not, its end.
#include <array>

#include "RelatorioDoRoteiro.h"
#include "RoteiroNoProcesso.h"
#include "Rotas.h"
#include "Texto1252Json.h"

namespace kova::controle {
namespace {

// The script's text: a JSON string holding the file's text, or the script
// itself as a JSON object.
std::string TextoDoRoteiro(const Json& corpo) {
  const auto roteiro = corpo.find("roteiro");
  if (roteiro != corpo.end() && roteiro->is_object()) return roteiro->dump(2);
  return Texto(corpo, "roteiro");
}

// A damaged script: where the fault lies and why, nothing changed.
Resultado Recusado(const roteiro::ErroDoRoteiro& erro) {
  Json corpo = {{"erro", "Roteiro n\u00e3o iniciado: " + roteiro::TextoDoErro(erro)}, {"motivo", erro.mensagem}};
  if (erro.linha > 0) {
    corpo["linha"] = erro.linha;
    corpo["coluna"] = erro.coluna;
  } else {
    corpo["campo"] = erro.onde;
  }
  return Resultado{400, std::move(corpo)};
}

Json Situacao(const Rede& rede) {
  const roteiro::ExecucaoDoRoteiro* emCurso = roteiro::EmCurso(rede);
  if (emCurso == nullptr) return {{"emCurso", false}};
  Json regras = Json::array();
  const auto& dados = emCurso->Dados();
  for (std::size_t i = 0; i < dados.regras.size(); ++i)
    regras.push_back({{"nome", Utf8De1252(dados.regras[i].nome)}, {"disparos", emCurso->Disparos()[i]}});
  return {{"emCurso", true},
          {"nome", Utf8De1252(dados.nome)},
          {"estado", Utf8De1252(emCurso->Estado())},
          {"regras", std::move(regras)},
          {"chamadas", emCurso->Chamadas()},
          {"desviadas", emCurso->Desviadas()}};
}

// The report as text and its verdict read from it: the same for the script
// in progress and for the last one ended. Taken under the lock, written as
// JSON after.
struct Veredito {
  std::string relatorio;
  bool emCurso;
};

Veredito VereditoDe(const Rede& rede) { return {roteiro::Relatorio(rede), roteiro::EmCurso(rede) != nullptr}; }

Json Relatorio(const Veredito& veredito) {
  const std::string& relatorio = veredito.relatorio;
  Json expectativas = Json::array();
  std::string primeira;
  for (const auto& expectativa : roteiro::ExpectativasDoRelatorio(relatorio)) {
    if (!expectativa.cumprida && primeira.empty()) primeira = expectativa.nome;
    expectativas.push_back({{"nome", Utf8De1252(expectativa.nome)},
                            {"cumprida", expectativa.cumprida},
                            {"detalhe", Utf8De1252(expectativa.detalhe)}});
  }
  return {{"relatorio", Utf8De1252(relatorio)},
          {"emCurso", veredito.emCurso},
          {"cumprido", relatorio.starts_with(roteiro::kCumprido)},
          {"primeiraNaoCumprida", Utf8De1252(primeira)},
          {"expectativas", std::move(expectativas)}};
}

const std::array kRotas = {
    Rota{"POST", caminho::kRoteiro,
         [](const Contexto& c) {
           const std::string texto = TextoDoRoteiro(c.corpo);
           std::string nome;
           if (c.corpo.contains("nome")) nome = Bytes(c.corpo, "nome");
           // Read before the lock: a long script holds up no library call.
           auto preparada = roteiro::Prepara(c.rede, texto);
           if (const auto* erro = std::get_if<roteiro::ErroDoRoteiro>(&preparada)) return Recusado(*erro);
           auto execucao = std::move(std::get<std::unique_ptr<roteiro::ExecucaoDoRoteiro>>(preparada));
           if (nome.empty()) nome = execucao->Dados().nome.empty() ? "roteiro" : execucao->Dados().nome;
           const auto trava = c.rede.Trava();
           roteiro::Comeca(c.rede, std::move(execucao), std::move(nome));
           return Resultado{201, Situacao(c.rede)};
         }},
    Rota{"GET", caminho::kRoteiro, Le<Situacao>},
    Rota{"GET", caminho::kRelatorioDoRoteiro,
         [](const Contexto& c) {
           const Veredito veredito = [&] {
             const auto trava = c.rede.Trava();
             return VereditoDe(c.rede);
           }();
           return Resultado{200, Relatorio(veredito)};
         }},
    Rota{"DELETE", caminho::kRoteiro,
         [](const Contexto& c) {
           const Veredito veredito = [&] {
             const auto trava = c.rede.Trava();
             roteiro::Encerra(c.rede);
             return VereditoDe(c.rede);
           }();
           return Resultado{200, Relatorio(veredito)};
         }},
};

}  // namespace

std::span<const Rota> RotasDoRoteiro() { return kRotas; }

}  // namespace kova::controle
