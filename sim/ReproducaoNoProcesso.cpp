// Reading a recording's file, ending a replay with its report written, and
// the replay the environment asks for.
#include "ReproducaoNoProcesso.h"

#include <windows.h>

#include <algorithm>
#include <variant>

#include "Ambiente.h"
#include "ArquivoInteiro.h"
#include "Gravacao.h"
#include "NomeDoArquivo.h"
#include "PosseDaReproducao.h"
#include "ProblemaDoAmbiente.h"
#include "RelatorioEmCurso.h"
#include "RedeDoProcesso.h"
#include "Texto1252.h"
#include "TextoDoErro.h"
#include "Utf8.h"

namespace kova::reproducao {
namespace {

struct Estado;
Estado& Unico();

// Owned by the network's lock.
struct Estado {
  std::wstring relatorioEm;     // the report file; empty: none
  std::string nome;             // the recording's file name, for the report
  std::string ultimoRelatorio;  // of the last replay ended
  RelatorioEmCurso emCurso{[](const Rede& rede) {
    const Reproducao* reproducao = rede.ReproducaoEmCurso();
    return reproducao != nullptr ? reproducao->Relatorio(Unico().nome) : std::string();
  }};
};

std::string NomeDoArquivo(const std::wstring& caminho) { return win::DaJanela(win::NomeDoArquivo(caminho)); }

using win::LeArquivoInteiro;

void Escreve(const std::wstring& caminho, const std::string& texto) { win::EscreveArquivoInteiro(caminho, texto); }

Estado& Unico() {
  static Estado estado;
  return estado;
}

// The process a replay from the environment belongs to (PosseDaReproducao.h),
// claimed for as long as the library stays loaded.
bool DesteProcesso(const std::wstring& gravacao, const std::wstring& relatorio) {
  static PosseDaReproducao posse(gravacao, relatorio);
  return posse.Reivindica(GetCurrentProcessId());
}

}  // namespace

std::wstring Inicia(Rede& rede, const std::wstring& caminho, const Ritmo& ritmo) {
  auto arquivo = LeArquivoInteiro(caminho);
  if (const auto* erro = std::get_if<std::wstring>(&arquivo)) return *erro;
  auto lida = formato::LeGravacao(std::get<std::string>(arquivo));
  if (const auto* erro = std::get_if<formato::ErroDeLeitura>(&lida))
    return caminho + L", linha " + std::to_wstring(erro->linha) + L": " + win::DeUtf8(erro->mensagem);
  Unico().relatorioEm = win::Variavel(kVariavelRelatorio);
  Unico().emCurso.Comeca(Unico().relatorioEm);
  rede.Reproduz(std::move(std::get<formato::Gravacao>(lida)), ritmo, [](const Reproducao& fim) {
    Estado& estado = Unico();
    estado.ultimoRelatorio = fim.Relatorio(estado.nome);
    if (!estado.relatorioEm.empty()) Escreve(estado.relatorioEm, estado.ultimoRelatorio);
  });
  Unico().nome = NomeDoArquivo(caminho);
  return {};
}

std::string Relatorio(const Rede& rede) {
  const Reproducao* emCurso = rede.ReproducaoEmCurso();
  return emCurso != nullptr ? emCurso->Relatorio(Unico().nome) : Unico().ultimoRelatorio;
}

void DoAmbiente(Rede& rede) {
  static NaPrimeiraChamada primeira;
  primeira.Faz([&] {
    std::wstring problema;
    const std::wstring gravacao = win::Variavel(kVariavelReproduz);
    const std::wstring relatorio = win::Variavel(kVariavelRelatorio);
    // A replay with a report file is watched from outside (KovaReproduz):
    // a crash of any of the program's processes must end it, not wait on a
    // dialog.
    if (!gravacao.empty() && !relatorio.empty()) Unico().emCurso.Vigia();
    if (!gravacao.empty() && DesteProcesso(gravacao, relatorio)) {
      const std::wstring velocidade = win::Variavel(kVariavelVelocidade);
      const auto ritmo = velocidade.empty() ? std::optional<Ritmo>(Ritmo{}) : RitmoDoTexto(win::ParaUtf8(velocidade));
      const auto trava = rede.Trava();
      if (!ritmo) {
        problema = L"A velocidade \u201c" + velocidade + L"\u201d em " + kVariavelVelocidade +
                   L" n\u00e3o \u00e9 um n\u00famero maior que 0 nem \u201cimediata\u201d.";
      } else {
        problema = Inicia(rede, win::CaminhoCompleto(gravacao), *ritmo);
      }
      AnotaNoRelatorio(relatorio, Reproducao::kNaoReproduzida, gravacao, problema);
    }
    return problema;
  }, L"n\u00e3o reproduz a grava\u00e7\u00e3o");
}

void AposChamada(const Rede& rede) {
  if (rede.ReproducaoEmCurso() != nullptr) Unico().emCurso.AposChamada(rede);
}

void AoDescarregar(Rede& rede, bool processoTerminando) {
  const Rede::Travamento trava = processoTerminando ? rede.TentaTravar() : rede.Trava();
  if (trava.owns_lock()) rede.EncerraReproducao();
  // The library's code goes away with it.
  if (!processoTerminando) RelatorioEmCurso::DeixaDeVigiar();
}

}  // namespace kova::reproducao
