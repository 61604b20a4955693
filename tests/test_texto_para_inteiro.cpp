// The integer conversion of numeric fields.
#include <gtest/gtest.h>

#include <string>

#include "Exceptions.h"
#include "TextoParaInteiro.h"

namespace {

struct Convertido {
  std::string texto;
  std::int32_t valor;
};

const Convertido kAceitos[] = {
    {"0", 0},
    {" 5", 5},
    {" -5", -5},
    {"  +0012", 12},
    {"007", 7},
    {"$1F", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"0x1F", 31},
    {"0X1f", 31},
    {"$1f", 31},
    {"-$10", -16},
    {"+0x10", 16},
    {"$FFFFFFFF", -1},
    {"$7FFFFFFF", 2147483647},
    {"$000000001", 1},
    {"$80000000", -2147483647 - 1},
    {"-$FFFFFFFF", 1},
    {"-$80000000", -2147483647 - 1},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"0000000000002147483647", 2147483647},
    {"-0", 0},
    {"00", 0},
    {"-00", 0},
};

const std::string kRecusados[] = {
    "",      " ",     "   ",   "5 ",   "0 ",   "1 2",    "- 5",         "--5",        "+-5",
    "-",     "+",     "$",     "x",    "0x",   "+$",     "00x1",        "$G",         "1.5",
    "1e3",   "12a",   "abc",   "\t5",  "2147483648",     "-2147483649", "$100000000", "5\t",
};

}  // namespace

TEST(TextoParaInteiro, AcceptsEveryFormOfTheRule) {
  for (const auto& caso : kAceitos) EXPECT_EQ(TextoParaInteiro(caso.texto), caso.valor) << "text: [" << caso.texto << "]";
}

TEST(TextoParaInteiro, RefusesWithTheWholeTextQuoted) {
  for (const auto& texto : kRecusados) {
    try {
      TextoParaInteiro(texto);
      ADD_FAILURE() << "accepted: [" << texto << "]";
    } catch (const vcl::EConvertError& erro) {
      EXPECT_EQ(erro.Message(), "'" + texto + "' is not a valid integer value");
    }
  }
}

TEST(TextoParaInteiro, KeepsBytesAbove127InTheMessage) {
  try {
    TextoParaInteiro("\xE7");  // c with cedilla in Windows-1252
    FAIL();
  } catch (const vcl::EConvertError& erro) {
    EXPECT_EQ(erro.Message(), "'\xE7' is not a valid integer value");
  }
}
