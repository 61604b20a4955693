// Reading a script's file, ending a script with its report written, and the
// script the environment asks for (made ready from its text in
// PreparoDoRoteiro.cpp).
#include "RoteiroNoProcesso.h"

#include <windows.h>

#include <variant>

#include "ArquivoInteiro.h"
#include "CorridaDoAmbiente.h"
#include "ExecucaoDoRoteiro.h"
#include "NomeDoArquivo.h"
#include "RelatorioEmCurso.h"
#include "RelatorioDoRoteiro.h"
#include "Texto1252.h"
#include "Utf8.h"

namespace kova::roteiro {

// Joins the network to a script that answers its calls. A script is read and prepared without the
// lock, then handed to the network under it; from there the running ExecucaoDoRoteiro is looked up
// afresh through EmCurso. One CorridaDoAmbiente, shared by these functions, holds the report's
// name and the last finished text, so a report is built live while a script runs and read from
// there afterwards.
PreviaDoTexto PreveTexto(Rede& rede, const char* texto) {
  std::shared_ptr<const PadroesDasRegras> padroes;
  {
    // Only the shared pointer is copied under the lock; it keeps the patterns alive for the
    // matching below even if the script ends meanwhile. With no script it stays null.
    const auto trava = rede.Trava();
    if (const ExecucaoDoRoteiro* execucao = EmCurso(rede)) padroes = execucao->Padroes();
  }
  return PreviaDoTexto(texto, std::move(padroes));
}

const char* Antecipa(const Rede& rede, PreviaDoTexto& previa) {
  const ExecucaoDoRoteiro* execucao = EmCurso(rede);
  return execucao != nullptr ? execucao->Antecipa(std::move(previa)) : previa.Texto();
}

namespace {

// Declared ahead because TextoEmCurso needs it, while its own static object is built with
// TextoEmCurso.
CorridaDoAmbiente& Corrida();

// The report of the script in progress; empty when none runs.
std::string TextoEmCurso(const Rede& rede) {
  const ExecucaoDoRoteiro* execucao = EmCurso(rede);
  return execucao != nullptr ? roteiro::Relatorio(*execucao, Corrida().Relatorio().Nome()) : std::string();
}

// Owned by the network's lock.
CorridaDoAmbiente& Corrida() {
  static CorridaDoAmbiente corrida{kVariavelRoteiro, kNaoLido, L"n\u00e3o segue o roteiro", TextoEmCurso};
  return corrida;
}

}  // namespace

void Comeca(Rede& rede, std::unique_ptr<ExecucaoDoRoteiro> execucao, std::string nome) {
  execucao->ComecaEm(rede.AgoraEmMilissegundos());
  rede.PoeAtendente(std::move(execucao), [](const Atendente& fim) {
    RelatorioEmCurso& relatorio = Corrida().Relatorio();
    // The cast holds because this callback is registered only together with an ExecucaoDoRoteiro,
    // just above.
    relatorio.Termina(roteiro::Relatorio(static_cast<const ExecucaoDoRoteiro&>(fim), relatorio.Nome()));
  });
  // Named after the handover, so a report finished inside PoeAtendente for a replaced script would
  // still carry the old name.
  Corrida().Comeca(std::move(nome));
}

std::wstring Inicia(Rede& rede, const std::wstring& caminho) {
  auto arquivo = win::LeArquivoInteiro(caminho);
  if (const auto* erro = std::get_if<std::wstring>(&arquivo)) return *erro;
  auto preparada = Prepara(rede, std::get<std::string>(arquivo));
  if (const auto* erro = std::get_if<ErroDoRoteiro>(&preparada)) return caminho + L", " + win::DeUtf8(TextoDoErro(*erro));
  // Both early returns come before this, so a bad file leaves the running script untouched.
  const auto trava = rede.Trava();
  Comeca(rede, std::move(std::get<std::unique_ptr<ExecucaoDoRoteiro>>(preparada)), win::DaJanela(win::NomeDoArquivo(caminho)));
  return {};
}

std::string Relatorio(const Rede& rede) {
  return EmCurso(rede) != nullptr ? TextoEmCurso(rede) : Corrida().Relatorio().Ultimo();
}

std::optional<SituacaoDoRoteiro> SituacaoEmCurso(const Rede& rede) {
  const ExecucaoDoRoteiro* emCurso = EmCurso(rede);
  if (emCurso == nullptr) return std::nullopt;
  SituacaoDoRoteiro situacao{Corrida().Relatorio().Nome(), emCurso->Estado(), {}, emCurso->Desviadas()};
  const auto& regras = emCurso->Dados().regras;
  situacao.regras.reserve(regras.size());
  // Counts are matched to rules by position: Disparos()[i] belongs to regras[i].
  for (std::size_t i = 0; i < regras.size(); ++i) situacao.regras.push_back({regras[i].nome, emCurso->Disparos()[i]});
  return situacao;
}

void Encerra(Rede& rede) {
  if (EmCurso(rede) != nullptr) rede.EncerraAtendente();
}

void DoAmbiente(Rede& rede) {
  Corrida().DoAmbiente([&](const std::wstring& caminho) { return Inicia(rede, caminho); });
}

void AposChamada(const Rede& rede) {
  if (EmCurso(rede) != nullptr) Corrida().Relatorio().AposChamada(rede);
}

void AoDescarregar(Rede& rede, bool processoTerminando) {
  Corrida().AoDescarregar(rede, processoTerminando, [&] { Encerra(rede); });
}

}  // namespace kova::roteiro
