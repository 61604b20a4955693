// Reading a script's file, ending a script with its report written, and the
// script the environment asks for (made ready from its text in
// PreparoDoRoteiro.cpp).
#include "RoteiroNoProcesso.h"

#include <windows.h>

#include <variant>

#include "Ambiente.h"
#include "ArquivoInteiro.h"
#include "CargaUnica.h"
#include "ExecucaoDoRoteiro.h"
#include "NomeDoArquivo.h"
#include "PosseDaReproducao.h"
#include "ProblemaDoAmbiente.h"
#include "RelatorioEmCurso.h"
#include "RelatorioDoRoteiro.h"
#include "Texto1252.h"
#include "Utf8.h"

namespace kova::roteiro {

PreviaDoTexto PreveTexto(Rede& rede, const char* texto) {
  std::shared_ptr<const PadroesDasRegras> padroes;
  {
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

struct Situacao;
Situacao& Unico();

// Owned by the network's lock.
struct Situacao {
  RelatorioEmCurso relatorio{[](const Rede& rede) {
    const ExecucaoDoRoteiro* execucao = EmCurso(rede);
    return execucao != nullptr ? roteiro::Relatorio(*execucao, Unico().relatorio.Nome()) : std::string();
  }};
};
Situacao& Unico() {
  static Situacao estado;
  return estado;
}

bool DesteProcesso(const std::wstring& roteiro, const std::wstring& relatorio) {
  static reproducao::PosseDaReproducao posse(roteiro, relatorio);
  return posse.Reivindica(GetCurrentProcessId());
}

}  // namespace

void Comeca(Rede& rede, std::unique_ptr<ExecucaoDoRoteiro> execucao, std::string nome) {
  execucao->ComecaEm(rede.AgoraEmMilissegundos());
  rede.PoeAtendente(std::move(execucao), [](const Atendente& fim) {
    RelatorioEmCurso& relatorio = Unico().relatorio;
    relatorio.Termina(roteiro::Relatorio(static_cast<const ExecucaoDoRoteiro&>(fim), relatorio.Nome()));
  });
  Unico().relatorio.Comeca(win::Variavel(kVariavelRelatorio), std::move(nome));
}

std::wstring Inicia(Rede& rede, const std::wstring& caminho) {
  auto arquivo = win::LeArquivoInteiro(caminho);
  if (const auto* erro = std::get_if<std::wstring>(&arquivo)) return *erro;
  auto preparada = Prepara(rede, std::get<std::string>(arquivo));
  if (const auto* erro = std::get_if<ErroDoRoteiro>(&preparada)) return caminho + L", " + win::DeUtf8(TextoDoErro(*erro));
  const auto trava = rede.Trava();
  Comeca(rede, std::move(std::get<std::unique_ptr<ExecucaoDoRoteiro>>(preparada)), win::DaJanela(win::NomeDoArquivo(caminho)));
  return {};
}

std::string Relatorio(const Rede& rede) {
  const ExecucaoDoRoteiro* emCurso = EmCurso(rede);
  return emCurso != nullptr ? roteiro::Relatorio(*emCurso, Unico().relatorio.Nome()) : Unico().relatorio.Ultimo();
}

std::optional<SituacaoDoRoteiro> SituacaoEmCurso(const Rede& rede) {
  const ExecucaoDoRoteiro* emCurso = EmCurso(rede);
  if (emCurso == nullptr) return std::nullopt;
  SituacaoDoRoteiro situacao{Unico().relatorio.Nome(), emCurso->Estado(), {}, emCurso->Desviadas()};
  const auto& regras = emCurso->Dados().regras;
  situacao.regras.reserve(regras.size());
  for (std::size_t i = 0; i < regras.size(); ++i) situacao.regras.push_back({regras[i].nome, emCurso->Disparos()[i]});
  return situacao;
}

void Encerra(Rede& rede) {
  if (EmCurso(rede) != nullptr) rede.EncerraAtendente();
}

namespace {

// A script the environment names that cannot be followed, told once.
win::Aviso& AvisoDoRoteiro() {
  static win::Aviso aviso{L"Terminal virtual KOVA", nullptr};
  return aviso;
}

}  // namespace

void DoAmbiente(Rede& rede) {
  static CargaUnica carga;
  const std::wstring problema = carga.Carrega([&] {
    const std::wstring roteiro = win::Variavel(kVariavelRoteiro);
    const std::wstring relatorio = win::Variavel(kVariavelRelatorio);
    // Watched from outside, as a replay with a report file is.
    if (!roteiro.empty() && !relatorio.empty()) Unico().relatorio.Vigia();
    if (roteiro.empty() || !DesteProcesso(roteiro, relatorio)) return std::wstring();
    return Inicia(rede, win::CaminhoCompleto(roteiro));
  });
  if (problema.empty()) return;
  // Told in the report file when there is one, else from outside the call,
  // which answers as the simulation at once.
  ContaProblema(AvisoDoRoteiro(), win::Variavel(kVariavelRelatorio), kNaoLido, L"n\u00e3o segue o roteiro",
                win::Variavel(kVariavelRoteiro), problema);
}

void AposChamada(const Rede& rede) {
  if (EmCurso(rede) != nullptr) Unico().relatorio.AposChamada(rede);
}

void AoDescarregar(Rede& rede, bool processoTerminando) {
  AvisoDoRoteiro().AoTerminar();
  // Only tried, as the replay's (ReproducaoNoProcesso.cpp): never waited
  // for under the loader's lock.
  const Rede::Travamento trava = rede.TentaTravar();
  if (trava.owns_lock()) Encerra(rede);
  if (!processoTerminando) RelatorioEmCurso::DeixaDeVigiar();
}

}  // namespace kova::roteiro
