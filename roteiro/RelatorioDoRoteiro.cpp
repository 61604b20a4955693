// Writing a script's report, and reading its expectations back.
#include "RelatorioDoRoteiro.h"

namespace kova::roteiro {
namespace {

// Relatorio writes these marks and ExpectativasDoRelatorio sorts lines by them, so a change here
// alters both sides; the trailing blank belongs to the mark and is cut off with it.
constexpr std::string_view kCumprida = "[ok] ";
constexpr std::string_view kFalhou = "[falhou] ";
constexpr std::string_view kDetalhe = "  ";
constexpr std::string_view kFim = "\r\n";

}  // namespace

std::string Relatorio(const ExecucaoDoRoteiro& execucao, std::string_view nomeDoArquivo) {
  const std::vector<ResultadoDaExpectativa> resultados = execucao.Expectativas();
  std::string corpo;
  const ResultadoDaExpectativa* primeira = nullptr;
  for (const ResultadoDaExpectativa& resultado : resultados) {
    // Points into `resultados`, which must stay alive and unchanged until the name is written
    // below.
    if (!resultado.cumprida && primeira == nullptr) primeira = &resultado;
    corpo += std::string(resultado.cumprida ? kCumprida : kFalhou) + resultado.nome + std::string(kFim);
    if (!resultado.detalhe.empty()) corpo += std::string(kDetalhe) + resultado.detalhe + std::string(kFim);
  }
  // Put together after the loop, since the verdict needs every result; a script with no
  // expectations counts as met.
  std::string texto = std::string(primeira == nullptr ? kCumprido : kNaoCumprido) + ": " + std::string(nomeDoArquivo) +
                      std::string(kFim);
  if (primeira != nullptr) texto += "Primeira expectativa n\xE3o cumprida: " + primeira->nome + std::string(kFim);
  texto += corpo;
  texto += "Estado: " + execucao.Estado() + std::string(kFim);
  texto += "Regras:";
  const auto& regras = execucao.Dados().regras;
  // Disparos() is read by the rule's index, so it must follow the order of `regras`.
  for (std::size_t i = 0; i < regras.size(); ++i)
    texto += (i == 0 ? " " : ", ") + regras[i].nome + " " + std::to_string(execucao.Disparos()[i]) + "x";
  texto += std::string(kFim);
  texto += "Chamadas: " + std::to_string(execucao.Chamadas()) + ", desviadas: " + std::to_string(execucao.Desviadas()) +
           std::string(kFim);
  return texto;
}

// Lines with neither a verdict mark nor the detail's two blanks, such as the heading and the
// totals, are passed over.
std::vector<ResultadoDaExpectativa> ExpectativasDoRelatorio(std::string_view relatorio) {
  std::vector<ResultadoDaExpectativa> resultados;
  while (!relatorio.empty()) {
    const std::size_t fim = relatorio.find(kFim);
    const std::string_view linha = relatorio.substr(0, fim);
    // A last line without CR LF gives npos, and adding to that would wrap round, so the rest is
    // dropped whole.
    relatorio.remove_prefix(fim == std::string_view::npos ? relatorio.size() : fim + kFim.size());
    const bool cumprida = linha.starts_with(kCumprida);
    if (cumprida || linha.starts_with(kFalhou)) {
      resultados.push_back({std::string(linha.substr((cumprida ? kCumprida : kFalhou).size())), cumprida, {}});
    } else if (linha.starts_with(kDetalhe) && !resultados.empty()) {
      std::string& detalhe = resultados.back().detalhe;
      // Detail lines "  a" and "  b" after one verdict become "a\r\nb", with no line end after the
      // last.
      detalhe += std::string(detalhe.empty() ? "" : "\r\n") + std::string(linha.substr(kDetalhe.size()));
    }
  }
  return resultados;
}

}  // namespace kova::roteiro
