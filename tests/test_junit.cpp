// The JUnit XML file KovaReproduz writes: the form CI servers read, and
// every text escaped so that it reads back exactly.
#include <gtest/gtest.h>

#include <string>

#include "EstruturaJUnit.h"
#include "JUnit.h"
#include "Xml.h"

namespace {

namespace reproduz = kova::reproduz;

TEST(JUnit, HasTheFormCIServersReadAndEveryTextReadsBackExactly) {
  reproduz::SuiteJUnit suite;
  suite.nome = "venda \"a\" & <b>.json";
  suite.milissegundos = 12'345;
  const std::string estranho = "display \xC2\xAB<TOTAL> & 'x' \"y\"\xC2\xBB\tfim\r\nlinha 2";
  suite.casos = {
      {"passou", std::nullopt, ""},
      {estranho, "a linha mostra \xC2\xAB]]> &amp;\xC2\xBB", "chamada 1: EscreveDisplay(0, \"<\")\r\nchamada 2: \x01"},
      {"outra", "falhou", ""},
  };
  const std::string xml = reproduz::JUnit(suite);
  std::string erro;
  const auto raiz = teste::LeXml(xml, &erro);
  ASSERT_TRUE(raiz) << erro << "\n" << xml;
  EXPECT_EQ(teste::FaltasDoJUnit(*raiz), "") << xml;
  EXPECT_EQ(raiz->atributos.at("tests"), "3");
  EXPECT_EQ(raiz->atributos.at("failures"), "2");
  EXPECT_EQ(raiz->atributos.at("time"), "12.345");
  ASSERT_EQ(raiz->filhos.size(), 1u);
  const teste::ElementoXml& lida = raiz->filhos[0];
  EXPECT_EQ(lida.atributos.at("name"), suite.nome);
  ASSERT_EQ(lida.filhos.size(), 3u);
  EXPECT_TRUE(lida.filhos[0].filhos.empty());
  EXPECT_EQ(lida.filhos[1].atributos.at("name"), estranho);
  ASSERT_EQ(lida.filhos[1].filhos.size(), 1u);
  EXPECT_EQ(lida.filhos[1].filhos[0].atributos.at("message"), *suite.casos[1].falha);
  // A control byte XML 1.0 does not allow stands as U+FFFD.
  EXPECT_EQ(lida.filhos[1].filhos[0].texto, "chamada 1: EscreveDisplay(0, \"<\")\r\nchamada 2: \xEF\xBF\xBD");
}

// The checker itself refuses what CI servers would: counts that disagree,
// a case without a name, raw markup in a text.
TEST(JUnit, TheCheckerRefusesWhatCIServersWould) {
  const char* casos[] = {
      R"(<testsuites tests="2" failures="0" errors="0" time="1"><testsuite name="s" tests="1" failures="0" errors="0" time="1"><testcase name="a" classname="c" time="0"/></testsuite></testsuites>)",
      R"(<testsuites tests="1" failures="0" errors="0" time="1"><testsuite name="s" tests="1" failures="0" errors="0" time="1"><testcase classname="c" time="0"/></testsuite></testsuites>)",
      R"(<testsuites tests="1" failures="1" errors="0" time="1"><testsuite name="s" tests="1" failures="1" errors="0" time="1"><testcase name="a" classname="c" time="0"><failure>x</failure></testcase></testsuite></testsuites>)",
  };
  for (const char* caso : casos) {
    const auto raiz = teste::LeXml(caso);
    ASSERT_TRUE(raiz) << caso;
    EXPECT_NE(teste::FaltasDoJUnit(*raiz), "") << caso;
  }
  for (const char* malformado : {"<a>x & y</a>", "<a><b></a></b>", "<a b=c/>", "<a>\x01</a>", "<a>&nada;</a>"})
    EXPECT_FALSE(teste::LeXml(malformado)) << malformado;
}

}  // namespace
