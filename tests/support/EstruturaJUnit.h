// What CI servers require of a JUnit XML file (the Ant/Jenkins form):
// testsuites holding testsuite elements holding testcase elements, each
// with its name; tests, failures, errors and time on the suites, the counts
// agreeing with the cases; a failure at most per case, with its message.
#pragma once

#include <string>

#include "Xml.h"

namespace teste {

// The file's faults against that form, one a line; empty when it has none.
inline std::string FaltasDoJUnit(const ElementoXml& raiz) {
  std::string faltas;
  const auto falta = [&](const std::string& texto) { faltas += texto + "\n"; };
  const auto numero = [](const ElementoXml& e, const char* nome) -> long {
    const auto valor = e.atributos.find(nome);
    if (valor == e.atributos.end() || valor->second.empty() ||
        valor->second.find_first_not_of("0123456789") != std::string::npos)
      return -1;
    return std::stol(valor->second);
  };
  const auto tempo = [](const ElementoXml& e) {
    const auto valor = e.atributos.find("time");
    return valor != e.atributos.end() && !valor->second.empty() &&
           valor->second.find_first_not_of("0123456789.") == std::string::npos;
  };
  if (raiz.nome != "testsuites") falta("a raiz \xC3\xA9 <" + raiz.nome + ">");
  long casos = 0, falhas = 0;
  for (const ElementoXml& suite : raiz.filhos) {
    if (suite.nome != "testsuite") {
      falta("<" + suite.nome + "> dentro de <testsuites>");
      continue;
    }
    if (!suite.atributos.count("name")) falta("testsuite sem name");
    if (!tempo(suite)) falta("testsuite sem time");
    long daSuite = 0, falhasDaSuite = 0;
    for (const ElementoXml& caso : suite.filhos) {
      if (caso.nome != "testcase") {
        falta("<" + caso.nome + "> dentro de <testsuite>");
        continue;
      }
      ++daSuite;
      if (!caso.atributos.count("name") || caso.atributos.at("name").empty()) falta("testcase sem name");
      if (!caso.atributos.count("classname")) falta("testcase sem classname");
      if (!tempo(caso)) falta("testcase sem time");
      int falhasDoCaso = 0;
      for (const ElementoXml& dentro : caso.filhos) {
        if (dentro.nome != "failure") falta("<" + dentro.nome + "> dentro de <testcase>");
        else if (!dentro.atributos.count("message")) falta("failure sem message");
        else ++falhasDoCaso;
      }
      if (falhasDoCaso > 1) falta("testcase com mais de uma failure");
      falhasDaSuite += falhasDoCaso;
    }
    if (numero(suite, "tests") != daSuite) falta("testsuite tests n\xC3\xA3o conta seus testcase");
    if (numero(suite, "failures") != falhasDaSuite) falta("testsuite failures n\xC3\xA3o conta suas failure");
    if (numero(suite, "errors") != 0) falta("testsuite errors deveria ser 0");
    casos += daSuite;
    falhas += falhasDaSuite;
  }
  if (numero(raiz, "tests") != casos) falta("testsuites tests n\xC3\xA3o conta os testcase");
  if (numero(raiz, "failures") != falhas) falta("testsuites failures n\xC3\xA3o conta as failure");
  if (numero(raiz, "errors") != 0) falta("testsuites errors deveria ser 0");
  if (!tempo(raiz)) falta("testsuites sem time");
  return faltas;
}

}  // namespace teste
