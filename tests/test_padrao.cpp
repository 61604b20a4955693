// The scripts' pattern language: what matches a whole display text, what is
// refused and why, and patterns that would take a backtracking matcher
// forever answering at once.
#include <gtest/gtest.h>

#include <string>

#include "Padrao.h"

namespace {

using kova::roteiro::Padrao;

Padrao Compilado(const std::string& texto) {
  std::string erro;
  auto padrao = Padrao::Compila(texto, &erro);
  EXPECT_TRUE(padrao.has_value()) << texto << ": " << erro;
  return padrao ? *padrao : *Padrao::Compila("", nullptr);
}

// The reason a pattern is refused; empty when it compiles.
std::string Recusa(const std::string& texto) {
  std::string erro;
  return Padrao::Compila(texto, &erro) ? std::string() : erro;
}

std::string Vezes(std::size_t vezes, const std::string& pedaco) {
  std::string texto;
  for (std::size_t i = 0; i < vezes; ++i) texto += pedaco;
  return texto;
}

// A pattern, a text, and whether the whole text matches.
struct Caso {
  const char* padrao;
  std::string texto;
  bool casa;
};

void Confere(const Caso& caso) {
  SCOPED_TRACE(std::string(caso.padrao) + " against \"" + caso.texto.substr(0, 40) + "\"");
  EXPECT_EQ(Compilado(caso.padrao).Casa(caso.texto), caso.casa);
}

TEST(Padrao, MatchesTheWholeTextOnly) {
  const Caso casos[] = {
      // literals and escapes
      {"abc", "abc", true},
      {"abc", "abcd", false},
      {"abc", "xabc", false},
      {"abc", "ab", false},
      {"", "", true},
      {"", "a", false},
      {"a.c", "a-c", true},
      {"a.c", "a\nc", false},
      {"a.c", "a\rc", false},
      {"a.c", "a\x80" "c", true},
      {R"(a\.c)", "a.c", true},
      {R"(a\.c)", "abc", false},
      {R"(\(x\)\[\]\{\}\*\+\?\|\^\$\\\/)", "(x)[]{}*+?|^$\\/", true},
      {R"(\x41\x7a)", "Az", true},
      {R"(\t\n\r\f\v\0)", std::string("\t\n\r\f\v\0", 6), true},
      {"Ol\xE1 \x80", "Ol\xE1 \x80", true},
      {"Ol\xE1", "Ola", false},
      {"a]b}", "a]b}", true},
      // classes
      {"[abc]+", "cab", true},
      {"[abc]+", "cad", false},
      {"[^abc]", "d", true},
      {"[^abc]", "a", false},
      {"[^abc]", "\n", true},
      {"[a-z0-9_]*", "a1_z9", true},
      {"[a-z]", "A", false},
      {"[\xC0-\xFF]+", "\xE9\xE7\xC0\xFF", true},
      {"[\xC0-\xFF]", "\xBF", false},
      {"[-a]+", "-a-", true},
      {"[a-]+", "-a", true},
      {R"([\]\\]+)", "]\\", true},
      {R"([\d.,]+)", "1.234,50", true},
      {"[.]", "a", false},
      {R"([\b])", "\b", true},
      {"[]", "", false},
      {"[]", "a", false},
      {"[^]", "\n", true},
      {R"(\d{3})", "123", true},
      {R"(\d{3})", "12a", false},
      {R"(\D\W\S)", "a-b", true},
      {R"(\D)", "5", false},
      {R"(\w+)", "Ab_9", true},
      {R"(\w)", "\xE9", false},
      {R"(\W)", "_", false},
      {R"(\s+)", " \t\r\n\f\v", true},
      {R"(\S)", " ", false},
      {R"([^\s]+)", "x\xA0y", true},
      // groups and alternation
      {"(ab)+", "ababab", true},
      {"(ab)+", "aba", false},
      {"(?:ab|cd)*", "abcdab", true},
      {"(?:ab|cd)*", "", true},
      {"a|b|c", "b", true},
      {"a|bc", "b", false},
      {"a|bc", "bc", true},
      {"ab|c", "ac", false},
      {"Sim|N\xE3o", "N\xE3o", true},
      {"x(|y)z", "xz", true},
      {"x(|y)z", "xyz", true},
      {"x(y|)z", "xz", true},
      {"()", "", true},
      {"((a)(b(c)))", "abc", true},
      {"TOTAL [0-9]+,[0-9]{2}", "TOTAL 10,00", true},
      {"TOTAL [0-9]+,[0-9]{2}", "TOTAL 10,0", false},
      {"Sen.a: ?", "Senha: ", true},
      {"Ol.! Tecle.*", "Ol\xE1! Tecle algo", true},
      // repeats
      {"a{2,4}", "a", false},
      {"a{2,4}", "aa", true},
      {"a{2,4}", "aaaa", true},
      {"a{2,4}", "aaaaa", false},
      {"a{2,}", "aaaaaaa", true},
      {"a{2,}", "a", false},
      {"a{3}", "aaa", true},
      {"a{3}", "aaaa", false},
      {"a{0}", "", true},
      {"a{0}", "a", false},
      {"a{0,1}b", "b", true},
      {"a{0,}", "", true},
      {"(ab){2}", "abab", true},
      {"(ab){2}", "ab", false},
      {"(a|b){3}c", "abac", true},
      {"(a|b){3}c", "abc", false},
      {"a{100}", Vezes(100, "a"), true},
      {"a{100}", Vezes(99, "a"), false},
      {"colou?r", "color", true},
      {"colou?r", "colour", true},
      {"a*", "", true},
      {"a+", "", false},
      {"a*?b", "aab", true},
      {"a+?", "aaa", true},
      {"a??", "", true},
      {"a{1,2}?", "aa", true},
      // the ends of the text are implied
      {"^abc$", "abc", true},
      {"^a", "a", true},
      {"a$", "a", true},
      {"^$", "", true},
      {"^a|b$", "b", true},
  };
  for (const Caso& caso : casos) Confere(caso);
}

// Each refusal says why, and where (characters counted from 1).
TEST(Padrao, RefusesWhatItDoesNotAcceptSayingWhy) {
  struct Recusado {
    std::string padrao;
    const char* motivo;
  };
  const Recusado casos[] = {
      {Vezes(257, "a"), "tem 257 caracteres, mais que os 256 aceitos"},
      {Vezes(20'000, "a"), "tem 20000 caracteres"},
      {"a" + Vezes(8'000, "|a"), "tem 16001 caracteres"},
      {"a{100000000000000000000}", "repeti\xC3\xA7\xC3\xA3o de mais de 100 vezes no caractere 2"},
      {"a{101}", "repeti\xC3\xA7\xC3\xA3o de mais de 100 vezes"},
      {"a{1,101}", "repeti\xC3\xA7\xC3\xA3o de mais de 100 vezes"},
      {"((a{100}){100}){100}", "fica grande demais"},
      {R"((\w{100}){10})", "fica grande demais"},
      {"((", "falta o ) que fecha o grupo aberto no caractere 2"},
      {"(a|b", "falta o ) que fecha o grupo aberto no caractere 1"},
      {"a)", ") no caractere 2 sem o ( que o abre"},
      {"*a", "nada a repetir antes de * no caractere 1"},
      {"(+)", "nada a repetir antes de + no caractere 2"},
      {"a|?", "nada a repetir antes de ? no caractere 3"},
      {"a**", "duas repeti\xC3\xA7\xC3\xB5""es seguidas no caractere 3"},
      {"a{2}{3}", "duas repeti\xC3\xA7\xC3\xB5""es seguidas no caractere 5"},
      {"a{2", "{ no caractere 2 sem uma repeti\xC3\xA7\xC3\xA3o"},
      {"a{,2}", "{ no caractere 2 sem uma repeti\xC3\xA7\xC3\xA3o"},
      {"a{x}", "{ no caractere 2 sem uma repeti\xC3\xA7\xC3\xA3o"},
      {"a{3,2}", "{n,m} com m menor que n no caractere 2"},
      {"[abc", "falta o ] que fecha a classe aberta no caractere 1"},
      {"[^", "falta o ] que fecha a classe aberta no caractere 1"},
      {"x[z-a]", "intervalo invertido no caractere 4"},
      {R"([\d-z])", "intervalo com \\d, \\w ou \\s no caractere 4"},
      {"[[:alpha:]]", "[: no caractere 2: classes POSIX n\xC3\xA3o se aceitam"},
      {R"((a)\1)", "\\1 no caractere 4: refer\xC3\xAAncias a um grupo n\xC3\xA3o se aceitam"},
      {R"(\bfim)", "\\b no caractere 1: fronteiras de palavra n\xC3\xA3o se aceitam"},
      {R"(a\q)", "\\q no caractere 2 n\xC3\xA3o \xC3\xA9 um escape aceito"},
      {R"(\u00e9)", "\\u no caractere 1 n\xC3\xA3o \xC3\xA9 um escape aceito"},
      {R"(\x4)", "\\x no caractere 1 sem dois algarismos hexadecimais depois"},
      {R"(\01)", "\\0 seguido de algarismo no caractere 1"},
      {"a\\", "\\ no fim do padr\xC3\xA3o"},
      {"(?=a)", "(? no caractere 1: s\xC3\xB3 o grupo (?:\xE2\x80\xA6) se aceita"},
      {"(?<n>a)", "(? no caractere 1"},
      {"a^b", "^ no caractere 2: ^ vale s\xC3\xB3 no come\xC3\xA7o do padr\xC3\xA3o, $ s\xC3\xB3 no fim"},
      {"a$b", "$ no caractere 2"},
  };
  for (const Recusado& caso : casos) {
    SCOPED_TRACE(caso.padrao.substr(0, 40));
    const std::string motivo = Recusa(caso.padrao);
    EXPECT_EQ(motivo.rfind(caso.motivo, 0), 0u) << motivo;
  }
}

// The limits themselves are accepted: a pattern of 256 characters, counts
// of 100, a program of the largest size.
TEST(Padrao, AcceptsPatternsAtItsLimits) {
  EXPECT_TRUE(Compilado(Vezes(256, "a")).Casa(Vezes(256, "a")));
  EXPECT_TRUE(Compilado("a" + Vezes(127, "|a")).Casa("a"));
  const Padrao grande = Compilado(R"((\w?){100}(\d?){100}(\s?){100}.{95}x)");
  EXPECT_LE(grande.Tamanho(), Padrao::kInstrucoesMaximas);
  EXPECT_TRUE(grande.Casa(Vezes(100, "a") + Vezes(100, "1") + Vezes(95, "b") + "x"));
  EXPECT_FALSE(grande.Casa(Vezes(401, "a") + "x"));
}

// What makes a backtracking matcher try every way of splitting the text:
// here every answer comes in one pass over the text.
TEST(Padrao, NestedRepeatsAnswerInOnePass) {
  const Caso casos[] = {
      {"(a*)*b", Vezes(24, "a"), false},
      {"(a*)*b", Vezes(100'000, "a"), false},
      {"(a*)*", Vezes(100'000, "a"), true},
      {"(a|aa)*c", Vezes(100'000, "a"), false},
      {"(a+)+$", Vezes(100'000, "a") + "!", false},
      {"(x+x+)+y", Vezes(50'000, "x"), false},
      {"(.*){100}z", Vezes(10'000, "a"), false},
      {"(a?){100}a{100}", Vezes(100, "a"), true},
      {"(()*)*", "", true},
  };
  for (const Caso& caso : casos) Confere(caso);
}

// A compiled pattern is a value: a copy matches as the original, the text
// it was written as goes with it.
TEST(Padrao, ACopyMatchesAsTheOriginalAndKeepsItsText) {
  std::optional<Padrao> copia;
  {
    const Padrao original = Compilado("TOTAL [0-9]+");
    copia = original;
  }
  EXPECT_EQ(copia->Texto(), "TOTAL [0-9]+");
  EXPECT_TRUE(copia->Casa("TOTAL 42"));
  EXPECT_FALSE(copia->Casa("TOTAL"));
  EXPECT_FALSE(Padrao::Compila("((", nullptr).has_value());
}

}  // namespace
