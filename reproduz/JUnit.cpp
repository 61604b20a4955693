// Writing the JUnit XML file.
#include "JUnit.h"

#include <algorithm>

namespace kova::reproduz {
namespace {

// A text inside an attribute or an element.
std::string Escapado(std::string_view texto) {
  std::string xml;
  for (const char caractere : texto) {
    const auto byte = static_cast<unsigned char>(caractere);
    switch (caractere) {
      case '&': xml += "&amp;"; break;
      case '<': xml += "&lt;"; break;
      case '>': xml += "&gt;"; break;
      case '"': xml += "&quot;"; break;
      case '\'': xml += "&apos;"; break;
      case '\t': xml += "&#9;"; break;
      case '\n': xml += "&#10;"; break;
      case '\r': xml += "&#13;"; break;
      default: xml += byte < 0x20 ? std::string("\xEF\xBF\xBD") : std::string(1, caractere);
    }
  }
  return xml;
}

std::string Segundos(std::uint64_t milissegundos) {
  std::string fracao = std::to_string(milissegundos % 1000);
  fracao.insert(0, 3 - fracao.size(), '0');
  return std::to_string(milissegundos / 1000) + "." + fracao;
}

}  // namespace

std::string JUnit(const SuiteJUnit& suite) {
  const auto falhas = std::count_if(suite.casos.begin(), suite.casos.end(), [](const CasoJUnit& c) { return c.falha.has_value(); });
  const std::string contagem = " tests=\"" + std::to_string(suite.casos.size()) + "\" failures=\"" +
                               std::to_string(falhas) + "\" errors=\"0\" time=\"" + Segundos(suite.milissegundos) + "\"";
  const std::string nome = Escapado(suite.nome);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<testsuites name=\"KovaReproduz\"" + contagem + ">\n";
  xml += "  <testsuite name=\"" + nome + "\"" + contagem + " skipped=\"0\">\n";
  for (const CasoJUnit& caso : suite.casos) {
    xml += "    <testcase name=\"" + Escapado(caso.nome) + "\" classname=\"KovaReproduz." + nome + "\" time=\"0.000\"";
    if (!caso.falha) {
      xml += "/>\n";
      continue;
    }
    xml += ">\n      <failure message=\"" + Escapado(*caso.falha) + "\" type=\"falha\">" + Escapado(caso.detalhe) +
           "</failure>\n    </testcase>\n";
  }
  xml += "  </testsuite>\n</testsuites>\n";
  return xml;
}

}  // namespace kova::reproduz
