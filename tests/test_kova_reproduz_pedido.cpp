// KovaReproduz's plain C++: its command line (the options in any order,
// each once; a script or a recording), the limit it gives the program, and how it tells a process's
// exit code (a crash's in hexadecimal with its name).
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "Argumentos.h"
#include "CodigoDeSaida.h"
#include "Gravacao.h"
#include "Limite.h"
#include "Reproducao.h"

namespace {

namespace reproduz = kova::reproduz;

TEST(KovaReproduzPedido, TheOptionsComeInEitherOrderEachOnceBeforeTheRecording) {
  struct Caso {
    const char* nome;
    std::vector<std::wstring> argumentos;
    bool aceito;
    std::optional<std::wstring> velocidade, limite;
    std::vector<std::wstring> doPrograma;
  };
  const Caso casos[] = {
      {"no option", {L"g.txt", L"p.exe", L"a"}, true, std::nullopt, std::nullopt, {L"a"}},
      {"both", {L"--velocidade", L"2", L"--limite", L"9", L"g.txt", L"p.exe"}, true, L"2", L"9", {}},
      {"the other order", {L"--limite", L"9", L"--velocidade", L"", L"g.txt", L"p.exe"}, true, L"", L"9", {}},
      {"the program's own options after it", {L"g.txt", L"p.exe", L"--limite", L"1"}, true, std::nullopt,
       std::nullopt, {L"--limite", L"1"}},
      {"an option twice", {L"--limite", L"9", L"--limite", L"8", L"g.txt", L"p.exe"}, false, {}, {}, {}},
      {"an option without its value", {L"--velocidade"}, false, {}, {}, {}},
      {"no program", {L"--limite", L"9", L"g.txt"}, false, {}, {}, {}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto pedido = reproduz::LePedido(caso.argumentos);
    ASSERT_EQ(pedido.has_value(), caso.aceito);
    if (!pedido) continue;
    EXPECT_EQ(pedido->gravacao, L"g.txt");
    EXPECT_EQ(pedido->programa, L"p.exe");
    EXPECT_EQ(pedido->velocidade, caso.velocidade);
    EXPECT_EQ(pedido->limite, caso.limite);
    EXPECT_EQ(pedido->argumentos, caso.doPrograma);
  }
}

TEST(KovaReproduzPedido, TheLimitIsWholeSecondsFromOneOn) {
  struct Caso {
    const wchar_t* texto;
    std::optional<double> segundos;
  };
  for (const Caso& caso : {Caso{L"1", 1.0}, Caso{L"90", 90.0}, Caso{L"1000000", 1e6}, Caso{L"0", std::nullopt},
                           Caso{L"", std::nullopt}, Caso{L"2.5", std::nullopt}, Caso{L"-3", std::nullopt},
                           Caso{L"1000001", std::nullopt}, Caso{L"99999999", std::nullopt}}) {
    SCOPED_TRACE(std::string(caso.texto, caso.texto + std::wcslen(caso.texto)));
    EXPECT_EQ(reproduz::LimiteDoTexto(caso.texto), caso.segundos);
  }
}

// The default: the recording's length at the speed asked for, an idle run's
// duration included, in whole seconds, and the margin for a slow start
// beyond it.
TEST(KovaReproduzPedido, TheDefaultLimitIsTheRecordingsLengthAtItsSpeedAndTheMargin) {
  kova::formato::Gravacao gravacao;
  gravacao.registros.resize(2);
  gravacao.registros[0].milissegundos = 1000;
  gravacao.registros[0].duracao = 59000;  // an idle run up to the first minute
  gravacao.registros[1].milissegundos = 20000;
  struct Caso {
    kova::Ritmo ritmo;
    double segundos;
  };
  for (const Caso& caso : {Caso{{1.0, false}, 60}, Caso{{2.0, false}, 30}, Caso{{0.5, false}, 120},
                           Caso{{1.0, true}, 0}}) {
    SCOPED_TRACE(caso.ritmo.fator);
    EXPECT_DOUBLE_EQ(reproduz::LimitePadrao(gravacao, caso.ritmo), caso.segundos + reproduz::kFolgaDoLimite);
  }
  EXPECT_DOUBLE_EQ(reproduz::LimitePadrao({}, {}), reproduz::kFolgaDoLimite) << "an empty recording";
  gravacao.registros.resize(1);
  gravacao.registros[0].duracao = 500;
  EXPECT_DOUBLE_EQ(reproduz::LimitePadrao(gravacao, {}), 2 + reproduz::kFolgaDoLimite) << "whole seconds, rounded up";
}

TEST(KovaReproduzPedido, AnExitCodeIsToldInDecimalACrashsInHexadecimalWithItsName) {
  struct Caso {
    std::uint32_t codigo;
    bool falha;
    const wchar_t* texto;
  };
  for (const Caso& caso : {Caso{0, false, L"0"}, Caso{3, false, L"3"}, Caso{259, false, L"259"},
                           Caso{0xC0000005, true, L"0xC0000005, viola\u00e7\u00e3o de acesso"},
                           Caso{0xC00000FD, true, L"0xC00000FD, estouro da pilha"},
                           Caso{0x80000003, true, L"0x80000003, ponto de parada (breakpoint)"},
                           Caso{0xC0001234, true, L"0xC0001234, exce\u00e7\u00e3o n\u00e3o tratada"}}) {
    SCOPED_TRACE(caso.codigo);
    EXPECT_EQ(reproduz::EFalha(caso.codigo), caso.falha);
    EXPECT_EQ(reproduz::TextoDoCodigo(caso.codigo), caso.texto);
  }
}

// A script takes the recording's place (and takes no speed); the JUnit
// file goes with either; converting a recording runs nothing.
TEST(KovaReproduzPedido, AScriptTakesTheRecordingsPlaceAndConvertingStandsAlone) {
  struct Caso {
    const char* nome;
    std::vector<std::wstring> argumentos;
    bool aceito;
    std::wstring gravacao;
    std::optional<std::wstring> roteiro, junit;
    bool converte;
    std::wstring programa;
  };
  const Caso casos[] = {
      {"a script", {L"--roteiro", L"r.json", L"p.exe", L"a"}, true, L"", L"r.json", std::nullopt, false, L"p.exe"},
      {"a script and a JUnit file", {L"--junit", L"v.xml", L"--roteiro", L"r.json", L"p.exe"}, true, L"", L"r.json",
       L"v.xml", false, L"p.exe"},
      {"a recording and a JUnit file", {L"--junit", L"v.xml", L"g.txt", L"p.exe"}, true, L"g.txt", std::nullopt, L"v.xml",
       false, L"p.exe"},
      {"a script without a program", {L"--roteiro", L"r.json"}, false, L"", {}, {}, false, L""},
      {"a script at a speed", {L"--velocidade", L"2", L"--roteiro", L"r.json", L"p.exe"}, false, L"", {}, {}, false, L""},
      {"converting", {L"--converte", L"g.txt"}, true, L"g.txt", std::nullopt, std::nullopt, true, L""},
      {"converting and a program", {L"--converte", L"g.txt", L"p.exe"}, false, L"", {}, {}, false, L""},
      {"converting with another option", {L"--limite", L"9", L"--converte", L"g.txt"}, false, L"", {}, {}, false, L""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto pedido = reproduz::LePedido(caso.argumentos);
    ASSERT_EQ(pedido.has_value(), caso.aceito);
    if (!pedido) continue;
    EXPECT_EQ(pedido->gravacao, caso.gravacao);
    EXPECT_EQ(pedido->roteiro, caso.roteiro);
    EXPECT_EQ(pedido->junit, caso.junit);
    EXPECT_EQ(pedido->converte, caso.converte);
    EXPECT_EQ(pedido->programa, caso.programa);
  }
}

}  // namespace
