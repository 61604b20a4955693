// The replay of a recording, on the model with a fake clock: bytes released
// by time after the call they are tied to, whatever the polling; calls
// answered from the recording; the report of where a program strays.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FormatoPainel.h"
#include "Gravacao.h"
#include "LinhasGravadas.h"
#include "Rede.h"
#include "Registros.h"
#include "Reproducao.h"
#include "Series.h"

namespace {

using kova::Rede;
using kova::Reproducao;
using kova::Ritmo;

constexpr int kT = 0;
constexpr unsigned char kStx = 2, kEtx = 3, kCr = 13;

// A session with the console program's shape, on terminal 0: greeting, keys
// echoed on line 2 until ENTER, then one code from the reader. Between reads
// that find nothing the clock moves one polling period. `antes` runs before
// each read: the recording's session queues the terminal's bytes there.
struct Programa {
  std::uint32_t periodo = 10;
  std::string saudacao = "Ol\xE1!";
  bool limpa = true;
  bool posiciona = true;
  bool consultaOutroTerminal = false;
  std::size_t teclasLidas = 1000;  // stops reading keys after this many
  std::uint32_t pausaAntesDoLeitor = 0;  // ms the operator takes before the reader is armed
  bool ecoaVazia = false;  // an empty text on the display after each read that finds nothing

  std::string lidos;  // every byte read, in order
  std::uint32_t armadoEm = 0;
  std::vector<std::uint32_t> chegadas;  // when each byte was read

  void Executa(Rede& rede, std::uint32_t& agora, const std::function<void()>& antes = [] {}) {
    auto proximo = [&]() {
      for (;;) {
        antes();
        const int byte = rede.LerBuffer(kT);
        if (byte != 0) {
          lidos += static_cast<char>(byte);
          chegadas.push_back(agora);
          return byte;
        }
        if (ecoaVazia) rede.EscreveDisplay(kT, "");
        agora += periodo;
      }
    };
    rede.IniciaComunicacao();
    rede.SelecionaProtocolo(0);
    if (limpa) rede.LimpaDisplay(kT);
    rede.EscreveDisplay(kT, saudacao.c_str());
    if (consultaOutroTerminal) rede.VersaoFirmware(1);
    if (posiciona) rede.PosicionaCursor(kT, 2, 0);
    for (std::size_t teclas = 0; teclas < teclasLidas; ++teclas) {
      const int byte = proximo();
      if (byte == kCr) break;
      const char eco[2] = {static_cast<char>(byte), 0};
      rede.EscreveDisplay(kT, eco);
    }
    if (teclasLidas < 1000) {
      rede.FechaComunicacao();
      return;
    }
    agora += pausaAntesDoLeitor;
    rede.LeituraCodigoBarras(kT);
    armadoEm = agora;
    while (proximo() != kEtx) {
    }
    rede.FechaComunicacao();
  }
};

// The trace as a recording, idle polling folded as the recorder folds it.
kova::formato::Gravacao GravacaoDoRastro(const Rede& rede, bool oculta = false) {
  kova::formato::Gravacao gravacao;
  gravacao.cabecalho.oculta = oculta;
  kova::formato::Series series;
  for (const kova::Chamada& chamada : rede.Chamadas()) series.Recebe(kova::RegistroDaChamada(chamada), gravacao.registros);
  series.Encerra(gravacao.registros);
  return gravacao;
}

// The recorded session: keys "12" and ENTER typed 2 s, 2.5 s and 3 s into the
// keypad wait; the code "789" read 2.3 s after the reader was armed.
struct Gravada {
  std::uint32_t agora = 1000;
  Rede rede{[this] { return agora; }};
  Programa programa;
  kova::formato::Gravacao gravacao;

  explicit Gravada(std::uint32_t periodo = 10, bool oculta = false, bool ecoaVazia = false) {
    programa.periodo = periodo;
    programa.ecoaVazia = ecoaVazia;
    std::uint32_t esperaTeclado = 0;
    bool teclas[3] = {};
    bool codigo = false;
    programa.Executa(rede, agora, [&] {
      if (esperaTeclado == 0) esperaTeclado = agora;
      const char kTeclas[3] = {'1', '2', static_cast<char>(kCr)};
      for (int i = 0; i < 3; ++i) {
        if (!teclas[i] && agora >= esperaTeclado + 2000 + 500 * i) {
          const unsigned char byte = static_cast<unsigned char>(kTeclas[i]);
          rede.EnfileiraBytes(kT, {&byte, 1});
          teclas[i] = true;
        }
      }
      if (!codigo && rede.Consulta(kT).LeitorArmado() && agora >= programa.armadoEm + 2300) {
        rede.Leitura(kT, "789");
        codigo = true;
      }
    });
    gravacao = GravacaoDoRastro(rede, oculta);
  }
};

// One recorded call.
kova::formato::Registro Linha(double ms, KovaSimFuncao funcao, kova::formato::Argumentos argumentos, int resultado,
                              std::uint32_t thread = 1) {
  kova::formato::Registro registro = teste::Linha(ms, funcao, std::move(argumentos), resultado);
  registro.thread = thread;
  return registro;
}

// The replay's side: a network with its own fake clock, replaying; `thread`
// is the thread that makes the program's next call.
struct Reproduzida {
  std::uint32_t agora = 50'000;
  std::uint32_t thread = 1;
  Rede rede{[this] { return agora; }, Rede::kLimiteChamadas, {}, {}, [this] { return thread; }};

  Reproduzida(const kova::formato::Gravacao& gravacao, Ritmo ritmo = {}) { kova::reproducao::Reproduz(rede, gravacao, ritmo); }
  const Reproducao& Replay() const { return *kova::reproducao::EmCurso(rede); }
  std::string Relatorio() const { return Replay().Relatorio("sessao.kova"); }
};

TEST(Reproducao, TheRecordingReplaysAtAnotherPollingPeriodWithoutDivergence) {
  for (const auto& [gravado, reproduzido] : {std::pair{10u, 100u}, std::pair{100u, 10u}, std::pair{10u, 10u}}) {
    SCOPED_TRACE("gravada a " + std::to_string(gravado) + " ms, reproduzida a " + std::to_string(reproduzido) + " ms");
    const Gravada gravada(gravado);
    ASSERT_EQ(gravada.programa.lidos, "12\r\x02" "789\x03");

    Reproduzida replay(gravada.gravacao);
    Programa programa;
    programa.periodo = reproduzido;
    programa.Executa(replay.rede, replay.agora);

    EXPECT_EQ(programa.lidos, gravada.programa.lidos);
    EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
    const auto situacao = replay.Replay().Situacao();
    EXPECT_EQ(situacao.desviadas, 0u);
    EXPECT_EQ(situacao.naoUsadas, 0u);
    EXPECT_EQ(situacao.linha, situacao.linhas);
    EXPECT_EQ(replay.Relatorio().rfind(Reproducao::kSemDesvios, 0), 0u) << replay.Relatorio();
    EXPECT_NE(replay.Relatorio().find("desviadas: 0 \xB7 n\xE3o usadas: 0"), std::string::npos);
  }
}

// Idle polling stands for time: the empty reads, and the empty echo after
// each, folded into cycles at one polling period, answer a program that
// polls at another (more repeats, fewer, or none at once) from the
// recording, with nothing strayed and nothing unused; an echo the recording
// never had still strays.
TEST(Reproducao, IdleCyclesAnswerAnyNumberOfRepeats) {
  struct Caso {
    std::uint32_t gravado, reproduzido;
    bool ecoGravado, ecoReproduzido;
    Ritmo ritmo;
    std::uint64_t desviadas;
  };
  const Caso casos[] = {
      {100, 10, true, true, {}, 0},          {10, 100, true, true, {}, 0},
      {10, 10, true, true, {}, 0},           {250, 10, true, true, {}, 0},
      {10, 250, true, true, {}, 0},          {100, 10, true, true, {2.0, false}, 0},
      {10, 100, true, true, {1.0, true}, 0}, {100, 10, false, true, {}, 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE("gravada a " + std::to_string(caso.gravado) + " ms" + (caso.ecoGravado ? " com eco" : "") +
                 ", reproduzida a " + std::to_string(caso.reproduzido) + " ms" + (caso.ecoReproduzido ? " com eco" : "") +
                 (caso.ritmo.imediata ? " imediata" : " fator " + std::to_string(caso.ritmo.fator)));
    const Gravada gravada(caso.gravado, false, caso.ecoGravado);
    auto gravacao = gravada.gravacao;
    // The recorded echoes answered 0, so that the replay's answers show
    // where they come from.
    bool eco = false;
    for (auto& registro : gravacao.registros) {
      if (registro.funcao != KovaSim_EscreveDisplay || !registro.texto.empty()) continue;
      registro.resultado = 0;
      eco = eco || registro.repeticoes > 1;
    }
    EXPECT_EQ(eco, caso.ecoGravado) << "the echo folded into the idle cycles";

    Reproduzida replay(gravacao, caso.ritmo);
    Programa programa;
    programa.periodo = caso.reproduzido;
    programa.ecoaVazia = caso.ecoReproduzido;
    programa.Executa(replay.rede, replay.agora);

    EXPECT_EQ(programa.lidos, gravada.programa.lidos);
    const auto situacao = replay.Replay().Situacao();
    EXPECT_EQ(situacao.naoUsadas, 0u) << replay.Relatorio();
    if (caso.desviadas == 0) {
      EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
      EXPECT_EQ(situacao.conferidas, replay.rede.TotalChamadas());
      for (const kova::Chamada& chamada : replay.rede.Chamadas())
        if (chamada.funcao == KovaSim_EscreveDisplay && chamada.texto.empty()) {
          ASSERT_EQ(chamada.resultado, 0) << "an echo answered by the simulation";
        }
    } else {
      EXPECT_GE(situacao.desviadas, caso.desviadas);
      EXPECT_NE(replay.Relatorio().find("  Veio:    EscreveDisplay(0, \"\")"), std::string::npos)
          << replay.Relatorio();
    }
  }
}

// Recorded polling every 2.5 s: a single empty read, and its echo once, stand
// before a key and before the code. A program that polls at another period,
// at the recorded speed or at once, echoes where it reads nothing and leaves
// no recorded call unused.
TEST(Reproducao, AnEchoRecordedOnceAfterASingleEmptyReadIsMadeAtAnySpeed) {
  const Gravada gravada(2500, false, true);
  bool unica = false;
  const auto& registros = gravada.gravacao.registros;
  for (std::size_t i = 1; i + 1 < registros.size(); ++i)
    unica = unica || (registros[i - 1].funcao == KovaSim_LerBuffer && registros[i - 1].resultado == 0 &&
                      registros[i - 1].repeticoes == 1 && registros[i].funcao == KovaSim_EscreveDisplay &&
                      registros[i].texto.empty() && registros[i].repeticoes == 1);
  ASSERT_TRUE(unica) << "an echo recorded once after a single empty read";
  for (const Ritmo ritmo : {Ritmo{1.0, true}, Ritmo{}}) {
    for (const std::uint32_t periodo : {10u, 2500u, 5000u}) {
      SCOPED_TRACE(std::to_string(periodo) + " ms" + (ritmo.imediata ? ", imediata" : ""));
      Reproduzida replay(gravada.gravacao, ritmo);
      Programa programa;
      programa.periodo = periodo;
      programa.ecoaVazia = true;
      programa.Executa(replay.rede, replay.agora);
      EXPECT_EQ(programa.lidos, gravada.programa.lidos);
      EXPECT_EQ(replay.Replay().Situacao().naoUsadas, 0u) << replay.Relatorio();
      EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
    }
  }
}

TEST(Reproducao, TheCodeComesAsLongAfterArmingAsRecordedWhenTheProgramArmsLate) {
  const Gravada gravada(10);
  Reproduzida replay(gravada.gravacao);
  Programa programa;
  programa.pausaAntesDoLeitor = 40'000;  // 40 s later than the recorded program
  programa.Executa(replay.rede, replay.agora);
  ASSERT_EQ(programa.lidos, gravada.programa.lidos);
  const std::uint32_t stx = programa.chegadas[3];
  EXPECT_GE(stx - programa.armadoEm, 2300u);
  EXPECT_LE(stx - programa.armadoEm, 2310u);
  EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
}

// A program that goes on polling after its last key (as the window does
// until the operator ends the keypad read) repeats the recorded idle cycle:
// the code the reader sent after the next call waits for that call, however
// many polls, and at any speed.
TEST(Reproducao, BytesTiedToALaterCallWaitForItWhileTheProgramPolls) {
  const auto sessao = [](Rede& rede, std::uint32_t& agora, int polls, bool terminal) {
    std::string lidos;
    const auto le = [&] {
      const int byte = rede.LerBuffer(kT);
      if (byte != 0) lidos += static_cast<char>(byte);
      else rede.EscreveDisplay(kT, "");
      agora += 10;
      return byte;
    };
    rede.IniciaComunicacao();
    const unsigned char tecla = '1';
    if (terminal) rede.EnfileiraBytes(kT, {&tecla, 1});
    le();
    for (int i = 0; i < polls; ++i) le();
    rede.LeituraCodigoBarras(kT);
    if (terminal) rede.Leitura(kT, "7");
    for (int i = 0; i < 5; ++i) le();
    rede.FechaComunicacao();
    return lidos;
  };
  std::uint32_t agora = 1000;
  Rede gravando{[&agora] { return agora; }};
  const std::string lidos = sessao(gravando, agora, 5, true);
  ASSERT_EQ(lidos, "1\x02" "7\x03");
  const auto gravacao = GravacaoDoRastro(gravando);

  for (const int polls : {0, 5, 50}) {
    for (const Ritmo ritmo : {Ritmo{1.0, true}, Ritmo{1.0, false}}) {
      SCOPED_TRACE(std::to_string(polls) + " polls" + (ritmo.imediata ? ", imediata" : ""));
      Reproduzida replay(gravacao, ritmo);
      EXPECT_EQ(sessao(replay.rede, replay.agora, polls, false), lidos);
      EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
    }
  }
}

TEST(Reproducao, TheSpeedSetsHowLongTheBytesTakeAfterTheirCall) {
  struct Caso {
    Ritmo ritmo;
    std::uint32_t minimo, maximo;  // from arming to the code's first byte, in ms
  };
  for (const Caso& caso : {Caso{{1.0, false}, 2300, 2310}, Caso{{2.0, false}, 1150, 1160},
                           Caso{{0.5, false}, 4600, 4610}, Caso{{1.0, true}, 0, 0}}) {
    SCOPED_TRACE(std::to_string(caso.ritmo.fator) + (caso.ritmo.imediata ? " imediata" : ""));
    const Gravada gravada(10);
    Reproduzida replay(gravada.gravacao, caso.ritmo);
    Programa programa;
    programa.Executa(replay.rede, replay.agora);
    ASSERT_EQ(programa.lidos, gravada.programa.lidos);
    const std::uint32_t stx = programa.chegadas[3] - programa.armadoEm;
    EXPECT_GE(stx, caso.minimo);
    EXPECT_LE(stx, caso.maximo);
    if (caso.ritmo.imediata) {
      EXPECT_EQ(programa.chegadas.back(), programa.chegadas.front()) << "no read waits";
    }
    EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
  }
}

// The speed as an operator writes it, read the same whatever locale the
// program set: the library shares the program's C runtime, and a program
// that set Brazilian Portuguese numbers (a decimal comma) must still get
// "2.5" read as two and a half.
TEST(Reproducao, TheSpeedIsReadTheSameWhateverTheProgramsLocale) {
  struct Caso {
    const char* texto;
    std::optional<Ritmo> ritmo;
  };
  const Caso casos[] = {
      {"imediata", Ritmo{1.0, true}}, {"2.5", Ritmo{2.5, false}}, {"0,5", Ritmo{0.5, false}},
      {"10", Ritmo{10.0, false}},     {"", std::nullopt},         {"0", std::nullopt},
      {"-2", std::nullopt},           {"2x", std::nullopt},       {"1e7", std::nullopt},
      {"nan", std::nullopt},          {" 2", std::nullopt},
  };
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  for (const char* local : {"C", "Portuguese_Brazil.1252"}) {
    ASSERT_NE(std::setlocale(LC_ALL, local), nullptr) << local;
    for (const Caso& caso : casos) {
      SCOPED_TRACE(std::string(local) + ": \"" + caso.texto + "\"");
      const auto ritmo = kova::RitmoDoTexto(caso.texto);
      ASSERT_EQ(ritmo.has_value(), caso.ritmo.has_value());
      if (!ritmo) continue;
      EXPECT_EQ(ritmo->fator, caso.ritmo->fator);
      EXPECT_EQ(ritmo->imediata, caso.ritmo->imediata);
    }
  }
  std::setlocale(LC_ALL, antes.c_str());
}

TEST(Reproducao, CallsAreAnsweredWithTheRecordedResults) {
  // Recorded against a terminal that refused the display: every result 0.
  const Gravada gravada(10);
  auto gravacao = gravada.gravacao;
  for (auto& registro : gravacao.registros)
    if (registro.funcao == KovaSim_EscreveDisplay) registro.resultado = 0;
  Reproduzida replay(gravacao, {1.0, true});
  EXPECT_EQ(replay.rede.IniciaComunicacao(), 1);
  EXPECT_EQ(replay.rede.SelecionaProtocolo(0), 1);
  EXPECT_EQ(replay.rede.LimpaDisplay(kT), 1);
  EXPECT_EQ(replay.rede.EscreveDisplay(kT, "Ol\xE1!"), 0);
  // The simulation still shows what the program wrote.
  EXPECT_EQ(replay.rede.Consulta(kT).Linha(1).substr(0, 4), "Ol\xE1!");
}

// Each way a program strays, named first in the report; the simulation
// answers the strayed calls. What the panel shows, kept call by call, agrees
// with the report: as many calls not used, the first divergence at the same
// call of the program.
TEST(Reproducao, TheReportNamesTheFirstDivergence) {
  struct Caso {
    const char* nome;
    std::function<void(Programa&)> muda;
    std::vector<std::string> relatorio;  // each line in the report
    std::string contagem;
  };
  const std::vector<Caso> casos = {
      {"another text",
       [](Programa& p) { p.saudacao = "Oi!"; },
       {"Primeiro desvio, na chamada n\xBA 4 do programa: a chamada veio com outros argumentos",
        "  Gravada: EscreveDisplay(0, \"Ol\xE1!\") = 1 (linha 5)", "  Veio:    EscreveDisplay(0, \"Oi!\") = 1",
        "    > linha 5  EscreveDisplay(0, \"Ol\xE1!\") = 1", "      n\xBA 3  LimpaDisplay(0) = 1"},
       "Conferidas: 16 \xB7 desviadas: 1 \xB7 n\xE3o usadas: 0"},
      {"a call skipped",
       [](Programa& p) { p.limpa = false; },
       {"Primeiro desvio, na chamada n\xBA 3 do programa: chamada gravada que o programa n\xE3o fez",
        "  Gravada: LimpaDisplay(0) = 1 (linha 4)", "  Veio:    nada", "      n\xBA 2  SelecionaProtocolo(0) = 1"},
       "Conferidas: 16 \xB7 desviadas: 0 \xB7 n\xE3o usadas: 1"},
      {"a call the recording lacks",
       [](Programa& p) { p.consultaOutroTerminal = true; },
       {"Primeiro desvio, na chamada n\xBA 5 do programa: chamada que a grava\xE7\xE3o n\xE3o tem",
        "  Gravada: nada", "  Veio:    VersaoFirmware(1) = 1", "      linha 6  PosicionaCursor(0, 2, 0) = 1",
        "      n\xBA 4  EscreveDisplay(0, \"Ol\xE1!\") = 1"},
       "Conferidas: 17 \xB7 desviadas: 1 \xB7 n\xE3o usadas: 0"},
      {"the anchor of the keys skipped",
       [](Programa& p) { p.posiciona = false; },
       {"Primeiro desvio, na chamada n\xBA 5 do programa: chamada gravada que o programa n\xE3o fez",
        "  Gravada: PosicionaCursor(0, 2, 0) = 1 (linha 6)"},
       "Conferidas: 16 \xB7 desviadas: 0 \xB7 n\xE3o usadas: 1"},
      {"reading stopped early",
       [](Programa& p) { p.teclasLidas = 1; },
       {"Primeiro desvio, na chamada n\xBA 8 do programa: chamada gravada que o programa n\xE3o fez",
        "  Gravada: LerBuffer(0) = 0x32 (linha 11)", "Outros desvios:",
        "  chamada n\xBA 8: o programa n\xE3o leu LerBuffer(0) = 0x0D (linha 14)",
        "  chamada n\xBA 8: o programa n\xE3o fez EscreveDisplay(0, \"2\") = 1 (linha 12)"},
       ""},
  };
  const Gravada gravada(10);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Reproduzida replay(gravada.gravacao, {1.0, true});
    Programa programa;
    caso.muda(programa);
    programa.Executa(replay.rede, replay.agora);
    const std::string relatorio = replay.Relatorio();
    EXPECT_FALSE(replay.Replay().SemDesvios());
    EXPECT_EQ(relatorio.rfind(std::string(Reproducao::kComDesvios) + ": sessao.kova\r\n", 0), 0u) << relatorio;
    for (const std::string& linha : caso.relatorio)
      EXPECT_NE(relatorio.find(linha + "\r\n"), std::string::npos) << linha << "\n---\n" << relatorio;
    if (!caso.contagem.empty()) {
      EXPECT_NE(relatorio.find(caso.contagem), std::string::npos) << relatorio;
    }
    const auto situacao = replay.Replay().Situacao();
    EXPECT_NE(relatorio.find("n\xE3o usadas: " + std::to_string(situacao.naoUsadas) + "\r\n"), std::string::npos)
        << relatorio;
    // The program's call a divergence stands at, after `antes`.
    const auto numero = [](const std::string& texto, const std::string& antes) {
      const auto onde = texto.find(antes);
      if (onde == std::string::npos) return std::string();
      const auto inicio = onde + antes.size();
      return texto.substr(inicio, texto.find_first_not_of("0123456789", inicio) - inicio);
    };
    EXPECT_NE(numero(situacao.primeiroDesvio, "chamada n\xBA "), "") << situacao.primeiroDesvio;
    EXPECT_EQ(numero(situacao.primeiroDesvio, "chamada n\xBA "), numero(relatorio, "Primeiro desvio, na chamada n\xBA "))
        << situacao.primeiroDesvio << "\n" << relatorio;
  }
}

TEST(Reproducao, TheSimulationAnswersWhatTheRecordingLacks) {
  const Gravada gravada(10);
  Reproduzida replay(gravada.gravacao, {1.0, true});
  replay.rede.IniciaComunicacao();
  // Terminal 5 is absent in the simulation; terminal 2 answers there and was
  // never read in the recording.
  EXPECT_EQ(replay.rede.LimpaDisplay(5), 0);
  const unsigned char byte = 'x';
  replay.rede.EnfileiraBytes(2, {&byte, 1});
  EXPECT_EQ(replay.rede.LerBuffer(2), 'x');
  // A recorded call with other arguments: the simulation's answer, not the recording's.
  EXPECT_EQ(replay.rede.SelecionaProtocolo(7), 0);
  EXPECT_EQ(replay.Replay().Situacao().desviadas, 3u);
}

TEST(Reproducao, AHiddenTextMatchesAnyTextOfItsLength) {
  const Gravada gravada(10, true);
  for (const auto& [saudacao, desviadas] : std::map<std::string, std::uint64_t>{{"Abc!", 0}, {"Abcde", 1}}) {
    SCOPED_TRACE(saudacao);
    Reproduzida replay(gravada.gravacao, {1.0, true});
    Programa programa;
    programa.saudacao = saudacao;
    programa.Executa(replay.rede, replay.agora);
    EXPECT_EQ(replay.Replay().Situacao().desviadas, desviadas) << replay.Relatorio();
  }
}

// A hidden recording holds what the program sent out of a serial port as
// placeholders, control bytes kept: the program's byte matches when its
// placeholder is the recorded one.
TEST(Reproducao, AHiddenSerialByteMatchesTheBytesOfItsPlaceholder) {
  kova::formato::Gravacao gravacao;
  gravacao.cabecalho.oculta = true;
  auto serial = [](double ms, int byte) {
    kova::formato::Registro registro;
    registro.milissegundos = ms;
    registro.funcao = KovaSim_EnviaSerial;
    registro.argumentos = {kT, byte, 'S'};
    registro.resultado = 1;
    return registro;
  };
  kova::formato::Registro inicia;
  inicia.funcao = KovaSim_IniciaComunicacao;
  inicia.resultado = 1;
  gravacao.registros = {inicia, serial(1, 'X'), serial(2, '0'), serial(3, 0x0D)};
  const std::map<std::string, std::uint64_t> casos = {{"A7\r", 0}, {"b0\r", 0}, {"A7A", 1}, {"A7\n", 1}};
  for (const auto& [bytes, desviadas] : casos) {
    SCOPED_TRACE(bytes);
    Reproduzida replay(gravacao, {1.0, true});
    replay.rede.IniciaComunicacao();
    for (char byte : bytes) replay.rede.EnviaSerial(kT, static_cast<unsigned char>(byte), 'S');
    EXPECT_EQ(replay.Replay().Situacao().desviadas, desviadas) << replay.Relatorio();
  }
}

// A program of several threads on a fake clock. Each thread is a step that
// makes its calls at the time it is given (ms since the program started)
// and says when it wants to run again, or that it ended. The step due first
// runs first; at the same time, the thread listed first. `terminais` runs
// before each step: the recorded session's terminals queue their bytes there.
using Passo = std::function<std::optional<std::uint32_t>(Rede&, std::uint32_t)>;

void ExecutaThreads(Rede& rede, std::uint32_t& agora, std::uint32_t& thread, std::vector<Passo> passos,
                    const std::function<void(std::uint32_t)>& terminais = [](std::uint32_t) {}) {
  const std::uint32_t inicio = agora;
  std::vector<std::optional<std::uint32_t>> quando(passos.size(), 0u);
  for (;;) {
    std::size_t proxima = passos.size();
    for (std::size_t i = 0; i < passos.size(); ++i)
      if (quando[i] && (proxima == passos.size() || *quando[i] < *quando[proxima])) proxima = i;
    if (proxima == passos.size()) return;
    agora = inicio + *quando[proxima];
    thread = static_cast<std::uint32_t>(proxima + 1);
    terminais(*quando[proxima]);
    quando[proxima] = passos[proxima](rede, *quando[proxima]);
  }
}

// Two shapes of program with two threads, each reading terminal 0 from one
// thread while the other thread calls the library too.
struct DuasThreads {
  bool janela = false;         // a window thread beside a polling worker; else a key poller beside a clock
  std::uint32_t periodo = 10;  // the reading thread's polling period
  // What the reading thread got, when, and when the call the bytes are tied to came.
  std::string lidos;
  std::optional<std::uint32_t> ancoraEm;
  std::uint32_t primeiroEm = 0;

  std::vector<Passo> Passos() {
    int passo = 0;
    // One read of terminal 0; the reading ends with the byte `fim`.
    const auto le = [this](Rede& rede, std::uint32_t t, unsigned char fim) -> std::optional<std::uint32_t> {
      const int byte = rede.LerBuffer(kT);
      if (byte == 0) return t + periodo;
      if (lidos.empty()) primeiroEm = t;
      lidos += static_cast<char>(byte);
      if (byte == fim) return std::nullopt;
      return t + periodo;
    };
    if (!janela) {
      // Thread 1 prompts on terminal 0 and polls it for one key; thread 2
      // writes a clock on terminal 1's display every second, three times.
      return {[this, le, passo](Rede& rede, std::uint32_t t) mutable -> std::optional<std::uint32_t> {
                if (passo++ == 0) {
                  rede.IniciaComunicacao();
                  rede.EscreveDisplay(kT, "Tecle:");
                  ancoraEm = t;
                  return t + periodo;
                }
                const auto depois = le(rede, t, '5');
                if (!depois) rede.EscreveDisplay(kT, "*");
                return depois;
              },
              [tique = 0](Rede& rede, std::uint32_t t) mutable -> std::optional<std::uint32_t> {
                if (tique > 0) rede.EscreveDisplay(1, ("tick 00" + std::to_string(tique)).c_str());
                return ++tique <= 3 ? std::optional<std::uint32_t>(t + 1000) : std::nullopt;
              }};
    }
    // Thread 1, the window: greets, asks for the card at 800 ms and arms the
    // reader, thanks at 3 s. Thread 2 polls terminal 0 until the code's ETX.
    return {[this, passo](Rede& rede, std::uint32_t t) mutable -> std::optional<std::uint32_t> {
              switch (passo++) {
                case 0:
                  rede.IniciaComunicacao();
                  rede.LimpaDisplay(kT);
                  rede.EscreveDisplay(kT, "Bem-vindo");
                  return 800;
                case 1:
                  rede.EscreveDisplay(kT, "Passe o cart\xE3o");
                  rede.LeituraCodigoBarras(kT);
                  ancoraEm = t;
                  return 3000;
                default:
                  rede.EscreveDisplay(kT, "Obrigado");
                  return std::nullopt;
              }
            },
            [le](Rede& rede, std::uint32_t t) { return le(rede, t, kEtx); }};
  }

  // Recorded: the key 1,237 ms after the prompt, the code 1,237 ms after arming.
  static kova::formato::Gravacao Gravacao(bool janela) {
    std::uint32_t agora = 1000;
    std::uint32_t thread = 0;
    Rede rede{[&agora] { return agora; }, Rede::kLimiteChamadas, {}, {}, [&thread] { return thread; }};
    DuasThreads programa;
    programa.janela = janela;
    bool enviado = false;
    ExecutaThreads(rede, agora, thread, programa.Passos(), [&](std::uint32_t t) {
      if (enviado || !programa.ancoraEm || t < *programa.ancoraEm + 1237) return;
      const unsigned char tecla = '5';
      if (janela) rede.Leitura(kT, "789");
      else rede.EnfileiraBytes(kT, {&tecla, 1});
      enviado = true;
    });
    return GravacaoDoRastro(rede);
  }
};

// Several threads replay as they were recorded: a byte is tied to what the
// program did to its terminal, in recorded time, whatever another thread did
// to another terminal or when a thread's idle run was written.
TEST(Reproducao, TwoThreadsReplayWithoutDivergenceAndTheBytesAsLongAfterTheirCall) {
  for (const bool janela : {false, true}) {
    const auto gravacao = DuasThreads::Gravacao(janela);
    // The reading thread's idle run stands in the file after lines of the
    // other thread made while it ran.
    std::size_t ultimaDaOutra = 0, primeiraVazia = 0;
    for (std::size_t i = 0; i < gravacao.registros.size(); ++i) {
      const auto& registro = gravacao.registros[i];
      if (registro.thread == (janela ? 1u : 2u) && registro.milissegundos < 1000 + 1237) ultimaDaOutra = i;
      if (registro.repeticoes > 1 && primeiraVazia == 0) primeiraVazia = i;
    }
    ASSERT_GT(primeiraVazia, ultimaDaOutra) << "the recording has the shape that strays when read in file order";

    struct Caso {
      Ritmo ritmo;
      std::uint32_t periodo;
    };
    for (const Caso& caso : {Caso{{}, 10}, Caso{{}, 7}, Caso{{1.0, true}, 10}, Caso{{1.0, true}, 7}}) {
      SCOPED_TRACE(std::string(janela ? "janela e leitora" : "teclado e rel\xF3gio") + " a " +
                   std::to_string(caso.periodo) + " ms" + (caso.ritmo.imediata ? ", imediata" : ""));
      Reproduzida replay(gravacao, caso.ritmo);
      DuasThreads programa;
      programa.janela = janela;
      programa.periodo = caso.periodo;
      ExecutaThreads(replay.rede, replay.agora, replay.thread, programa.Passos());
      EXPECT_EQ(programa.lidos, janela ? "\x02" "789\x03" : "5");
      EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
      EXPECT_EQ(replay.Replay().Situacao().conferidas, replay.rede.TotalChamadas()) << replay.Relatorio();
      ASSERT_TRUE(programa.ancoraEm);
      const std::uint32_t depois = programa.primeiroEm - *programa.ancoraEm;
      if (caso.ritmo.imediata) {
        EXPECT_LE(depois, caso.periodo) << "the first read after the call";
      } else {
        EXPECT_GE(depois, 1240u);
        EXPECT_LT(depois, 1240u + caso.periodo);
      }
    }
  }
}

// While several threads replay, the place and the calls counted as not used
// follow recorded time, as the report does at the end: a thread's idle run,
// written in the file after the other thread's later lines, makes none of
// those lines look skipped, and the place never goes back in recorded time.
TEST(Reproducao, WhileSeveralThreadsReplayThePlaceAndTheUnusedFollowRecordedTime) {
  for (const bool janela : {false, true}) {
    const auto gravacao = DuasThreads::Gravacao(janela);
    for (const Ritmo ritmo : {Ritmo{}, Ritmo{1.0, true}}) {
      SCOPED_TRACE(std::string(janela ? "janela e leitora" : "teclado e rel\xF3gio") + (ritmo.imediata ? ", imediata" : ""));
      Reproduzida replay(gravacao, ritmo);
      DuasThreads programa;
      programa.janela = janela;
      double lugar = 0;
      const auto confere = [&] {
        const auto situacao = replay.Replay().Situacao();
        EXPECT_EQ(situacao.naoUsadas, 0u) << replay.Relatorio();
        EXPECT_EQ(situacao.primeiroDesvio, "");
        if (situacao.linha == 0) return;
        const double agora = gravacao.registros[situacao.linha - 2].milissegundos;
        EXPECT_GE(agora, lugar) << "line " << situacao.linha;
        lugar = agora;
      };
      ExecutaThreads(replay.rede, replay.agora, replay.thread, programa.Passos(), [&](std::uint32_t) { confere(); });
      confere();
      EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
      EXPECT_EQ(replay.Replay().Situacao().linha, gravacao.registros.size() + 1);
    }
  }
}

// The replay holds a recording's lines compactly, and reads each back with
// every field as it was read from the file: each function, the edges of
// numbers, texts with any byte, a null text, runs, and many threads.
TEST(Reproducao, EveryRecordedLineIsHeldAsItWasRead) {
  std::vector<kova::formato::Registro> registros = {
      Linha(0, KovaSim_IniciaComunicacao, {}, 1, 4294967295u),
      Linha(0.1, KovaSim_LimpaDisplay, {-5}, -2147483647 - 1),
      Linha(99999999.9, KovaSim_PosicionaCursor, {3, 2, 2147483647}, 1, 0),
      Linha(1e17, KovaSim_EnviaSerial, {1, 0xFF, 13}, 0),
      Linha(2, KovaSim_LerBuffer, {3}, 0x1E7),
  };
  for (const std::string& texto : {std::string("Ol\xE1, \"mundo\"\\\t\r\n") + '\0' + "\xFF", std::string(70'000, 'x'), std::string()}) {
    kova::formato::Registro escreve = Linha(3, KovaSim_EscreveDisplay, {0}, 1, 9);
    escreve.temTexto = true;
    escreve.texto = texto;
    registros.push_back(escreve);
  }
  kova::formato::Registro nulo = Linha(4, KovaSim_EscreveDisplay, {1}, 0);
  nulo.temTexto = nulo.textoNulo = true;
  registros.push_back(nulo);
  kova::formato::Registro eco = registros[5];
  eco.repeticoes = 60'000;
  eco.duracao = 599'990.3;
  registros.push_back(eco);
  kova::formato::Registro vazia = Linha(5, KovaSim_LerBuffer, {2}, 0, 12);
  vazia.repeticoes = 18'446'744'073'709'551'615u;
  vazia.duracao = 1e300;
  registros.push_back(vazia);
  for (std::uint32_t thread = 0; thread < 70'000; thread += 7) registros.push_back(Linha(6, KovaSim_VersaoFirmware, {0}, 1, thread));

  kova::formato::Gravacao gravacao;
  gravacao.cabecalho.oculta = true;
  gravacao.cabecalho.programa = "Caixa.exe";
  gravacao.registros = registros;
  const kova::gravadas::Linhas linhas(gravacao);
  EXPECT_EQ(linhas.DoCabecalho(), gravacao.cabecalho);
  ASSERT_EQ(linhas.size(), registros.size());
  for (std::size_t i = 0; i < registros.size(); ++i) {
    SCOPED_TRACE(kova::formato::LinhaDoRegistro(registros[i]).substr(0, 80));
    const kova::gravadas::Gravada lida = linhas[i];
    const kova::formato::Registro& gravada = registros[i];
    EXPECT_EQ(lida.milissegundos, gravada.milissegundos);
    EXPECT_EQ(lida.milissegundos, linhas.Milissegundos(i));
    EXPECT_EQ(lida.thread, gravada.thread);
    EXPECT_EQ(lida.funcao, gravada.funcao);
    EXPECT_EQ(lida.argumentos, gravada.argumentos);
    EXPECT_EQ(lida.temTexto, gravada.temTexto);
    EXPECT_EQ(lida.textoNulo, gravada.textoNulo);
    EXPECT_EQ(lida.texto, gravada.texto);
    EXPECT_EQ(lida.resultado, gravada.resultado);
    EXPECT_EQ(lida.repeticoes, gravada.repeticoes);
    EXPECT_EQ(lida.duracao, gravada.duracao);
  }

  // More threads than the lines can number are refused, never mixed up.
  kova::gravadas::Linhas muitas;
  for (std::uint32_t thread = 0; thread < 65'536; ++thread) muitas.Registro(Linha(0, KovaSim_LerBuffer, {0}, 'A', thread * 3));
  EXPECT_THROW(muitas.Registro(Linha(0, KovaSim_LerBuffer, {0}, 'A', 1)), std::length_error);
  EXPECT_EQ(muitas[65'535].thread, 65'535u * 3);
  EXPECT_EQ(muitas[1].thread, 3u);
}

// A till that serves four terminals from one thread: "Caixa livre" on each,
// then it polls them in turn, an empty echo after each read that finds
// nothing, a "*" after a key (and, unless it polls them all to the end, no
// more reads of that terminal), until terminals 2 and 0 have sent theirs.
struct QuatroTerminais {
  static constexpr int kTerminais = 4;
  std::uint32_t periodo = 10;
  bool todosAteOFim = false;
  std::map<int, std::string> lidos;
  std::map<int, std::uint32_t> depoisDoConvite;  // ms from the prompts to each terminal's key

  void Executa(Rede& rede, std::uint32_t& agora, const std::function<void(std::uint32_t)>& antes = [](std::uint32_t) {}) {
    rede.IniciaComunicacao();
    for (int t = 0; t < kTerminais; ++t) rede.EscreveDisplay(t, "Caixa livre");
    const std::uint32_t convite = agora;
    while (lidos.size() < 2) {
      antes(agora - convite);
      for (int t = 0; t < kTerminais; ++t) {
        if (!todosAteOFim && lidos.count(t) != 0) continue;
        const int byte = rede.LerBuffer(t);
        if (byte == 0) {
          rede.EscreveDisplay(t, "");
          continue;
        }
        lidos[t] += static_cast<char>(byte);
        depoisDoConvite[t] = agora - convite;
        rede.EscreveDisplay(t, "*");
      }
      agora += periodo;
    }
    rede.FechaComunicacao();
  }

  // Recorded at 10 ms: two idle minutes, then a key on terminal 2 and, half
  // a second later, one on terminal 0.
  static constexpr std::uint32_t kTecla2 = 120'000 + 1237, kTecla0 = kTecla2 + 500;
  static kova::formato::Gravacao Gravacao(bool todosAteOFim) {
    std::uint32_t agora = 1000;
    Rede rede{[&agora] { return agora; }};
    QuatroTerminais programa;
    programa.todosAteOFim = todosAteOFim;
    bool teclas[2] = {};
    programa.Executa(rede, agora, [&](std::uint32_t desde) {
      const unsigned char cinco = '5', sete = '7';
      if (!teclas[0] && desde >= kTecla2) teclas[0] = (rede.EnfileiraBytes(2, {&cinco, 1}), true);
      if (!teclas[1] && desde >= kTecla0) teclas[1] = (rede.EnfileiraBytes(0, {&sete, 1}), true);
    });
    return GravacaoDoRastro(rede);
  }
};

// Polling several terminals folds into a few runs, and replays at another
// polling period, as recorded and at once, with nothing strayed and each key
// as long after its terminal's prompt as recorded. At once the keys still
// come in the order the program read them, whatever their terminals: the
// program that polls every terminal to the end echoes on terminal 2 after
// terminal 0's key only because terminal 2's came first.
TEST(Reproducao, APollOfFourTerminalsFoldsAndReplaysWithTheKeysAsLongAfterTheirPrompt) {
  for (const bool todosAteOFim : {false, true}) {
  const auto gravacao = QuatroTerminais::Gravacao(todosAteOFim);
  EXPECT_LT(gravacao.registros.size(), 40u) << "12,000 turns of eight calls";
  for (const Ritmo ritmo : {Ritmo{}, Ritmo{1.0, true}}) {
    for (const std::uint32_t periodo : {10u, 7u, 25u}) {
      SCOPED_TRACE(std::to_string(periodo) + " ms" + (ritmo.imediata ? ", imediata" : "") +
                   (todosAteOFim ? ", every terminal to the end" : ""));
      Reproduzida replay(gravacao, ritmo);
      QuatroTerminais programa;
      programa.periodo = periodo;
      programa.todosAteOFim = todosAteOFim;
      programa.Executa(replay.rede, replay.agora);
      EXPECT_EQ(programa.lidos, (std::map<int, std::string>{{0, "7"}, {2, "5"}}));
      EXPECT_TRUE(replay.Replay().SemDesvios()) << replay.Relatorio();
      EXPECT_EQ(replay.Replay().Situacao().conferidas, replay.rede.TotalChamadas()) << replay.Relatorio();
      for (const auto& [terminal, gravado] : {std::pair{2, QuatroTerminais::kTecla2}, std::pair{0, QuatroTerminais::kTecla0}}) {
        const std::uint32_t depois = programa.depoisDoConvite[terminal];
        if (ritmo.imediata) {
          EXPECT_LE(depois, periodo) << terminal << ": at the first read after its prompt, or the next";
        } else {
          EXPECT_GE(depois, gravado) << terminal;
          EXPECT_LT(depois, gravado + 10 + periodo) << terminal;
        }
      }
    }
  }
  }
}

// A call the recording has once, made again where the program is not
// repeating an idle cycle (its thread read nothing in between), is a call too
// many: the report names it, and the recorded calls after it still wait for
// the program. Recorded: an empty read, then A and B sent to the printer.
TEST(Reproducao, ACallMadeTwiceOutsideAnIdleCycleIsOneTooMany) {
  kova::formato::Gravacao gravacao;
  gravacao.registros = {Linha(0, KovaSim_IniciaComunicacao, {}, 1), Linha(1, KovaSim_LerBuffer, {kT}, 0),
                        Linha(2, KovaSim_EnviaSerial, {kT, 'A', 'S'}, 1),
                        Linha(3, KovaSim_EnviaSerial, {kT, 'B', 'S'}, 1)};
  struct Caso {
    const char* programa;  // each call: its thread's digit, then '.' for an empty read or the byte sent
    std::uint64_t desviadas;
    std::string desvio;  // the first divergence's summary
  };
  const Caso casos[] = {
      {"1. 1A 1B", 0, ""},
      {"1. 1A 1A 1B", 1, "chamada n\xBA 4: veio EnviaSerial(0, 0x41, 'S') = 1 a mais, outra vez como a linha 4, gravada uma vez"},
      {"1. 1A 1B 1B", 1, "chamada n\xBA 5: veio EnviaSerial(0, 0x42, 'S') = 1 a mais, outra vez como a linha 5, gravada uma vez"},
      // Sent again after each empty read of its thread: an idle cycle at another polling rate.
      {"1. 1A 1. 1A 1B", 0, ""},
      {"1. 1A 1. 1A 1A 1B", 1, "chamada n\xBA 6: veio EnviaSerial(0, 0x41, 'S') = 1 a mais, outra vez como a linha 4, gravada uma vez"},
      // Another thread's empty read makes no idle cycle of this one.
      {"1. 1A 2. 1A 1B", 1, "chamada n\xBA 5: veio EnviaSerial(0, 0x41, 'S') = 1 a mais, outra vez como a linha 4, gravada uma vez"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.programa);
    Reproduzida replay(gravacao, {1.0, true});
    replay.rede.IniciaComunicacao();
    std::istringstream chamadas(caso.programa);
    for (std::string chamada; chamadas >> chamada;) {
      replay.thread = static_cast<std::uint32_t>(chamada[0] - '0');
      if (chamada[1] == '.') {
        EXPECT_EQ(replay.rede.LerBuffer(kT), 0);
      } else {
        replay.rede.EnviaSerial(kT, static_cast<unsigned char>(chamada[1]), 'S');
      }
    }
    const auto situacao = replay.Replay().Situacao();
    EXPECT_EQ(situacao.desviadas, caso.desviadas) << replay.Relatorio();
    EXPECT_EQ(situacao.naoUsadas, 0u) << replay.Relatorio();
    EXPECT_EQ(replay.Replay().SemDesvios(), caso.desviadas == 0) << replay.Relatorio();
    EXPECT_EQ(situacao.primeiroDesvio, caso.desvio);
    if (caso.desviadas != 0) {
      EXPECT_NE(replay.Relatorio().find("do programa: chamada a mais: o programa repetiu uma chamada gravada uma vez\r\n"),
                std::string::npos)
          << replay.Relatorio();
    }
  }
}

// However many divergences, the report lists a hundred after the first one
// a line and counts the rest: recorded calls never made, and calls the
// recording lacks past those the replay notes one by one.
TEST(Reproducao, TheReportListsAHundredOtherDivergencesAndCountsTheRest) {
  struct Caso {
    const char* nome;
    int gravadas;  // EnviaSerial lines in the recording
    int feitas;    // LimpaDisplay calls the recording lacks
    std::string ultima;
  };
  const Caso casos[] = {
      {"few", 3, 0, "  chamada n\xBA 2: o programa n\xE3o fez EnviaSerial(0, 0x41, 'S') = 1 (linha 5)\r\n"},
      {"one more than listed", 102, 0, "  e mais 1 desvio\r\n"},
      {"never made", 300, 0, "  e mais 199 desvios\r\n"},
      {"noted past those described", 0, 1500, "  e mais 1399 desvios\r\n"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    kova::formato::Gravacao gravacao;
    gravacao.registros.push_back(Linha(0, KovaSim_IniciaComunicacao, {}, 1));
    for (int i = 0; i < caso.gravadas; ++i) gravacao.registros.push_back(Linha(1, KovaSim_EnviaSerial, {kT, 'A', 'S'}, 1));
    Reproduzida replay(gravacao, {1.0, true});
    replay.rede.IniciaComunicacao();
    for (int i = 0; i < caso.feitas; ++i) replay.rede.LimpaDisplay(kT);
    const std::string relatorio = replay.Replay().Relatorio("sessao.kova");
    const auto outros = relatorio.find("Outros desvios:\r\n");
    ASSERT_NE(outros, std::string::npos) << relatorio;
    const auto contagem = relatorio.find("\r\n\r\nConferidas: ", outros);
    ASSERT_NE(contagem, std::string::npos) << relatorio;
    const std::string lista = relatorio.substr(outros, contagem + 2 - outros);
    EXPECT_TRUE(lista.ends_with(caso.ultima)) << lista;
    const auto linhas = std::count(lista.begin(), lista.end(), '\n');
    EXPECT_LE(linhas, 102) << "the title, a hundred divergences and the count";
  }
}

// What the simulation queued while a replay ran (the firmware version the
// program asked for, a key or a pause from the panel) is dropped when the
// replay ends; what was queued before it began is still there to read.
TEST(Reproducao, WhatTheSimulationQueuedDuringTheReplayEndsWithIt) {
  const Gravada gravada(10);
  std::uint32_t agora = 0;
  Rede rede{[&agora] { return agora; }};
  const unsigned char antes[] = {'a', 'b'};
  rede.EnfileiraBytes(kT, {antes, 1});
  rede.EnfileiraBytes(2, antes);
  kova::reproducao::Reproduz(rede, gravada.gravacao, Ritmo{});
  rede.IniciaComunicacao();
  rede.VersaoFirmware(kT);
  const unsigned char tecla = '7';
  rede.EnfileiraBytes(kT, {&tecla, 1});
  rede.EnfileiraPausa(kT, 3);
  rede.EnfileiraBytes(5, {&tecla, 1});
  rede.EnfileiraBytes(2, {&tecla, 1});
  EXPECT_EQ(rede.LerBuffer(2), 'a') << "a terminal the recording never read answers as the simulation";
  EXPECT_EQ(rede.LerBuffer(kT), 0) << "the replay answers terminal 0: its first key is not due yet";
  kova::reproducao::Encerra(rede);

  EXPECT_EQ(rede.Consulta(kT).Pendentes(), 1);
  EXPECT_EQ(rede.LerBuffer(kT), 'a');
  EXPECT_EQ(rede.LerBuffer(kT), 0);
  EXPECT_EQ(rede.LerBuffer(2), 'b');
  EXPECT_EQ(rede.LerBuffer(2), 0);
  EXPECT_EQ(rede.Consulta(5).Pendentes(), 0);
}

TEST(Reproducao, ThePlaceAndTheFirstDivergenceAreKnownWhileItRuns) {
  const Gravada gravada(10);
  Reproduzida replay(gravada.gravacao, {1.0, true});
  EXPECT_EQ(replay.Replay().Situacao().linha, 0u);
  replay.rede.IniciaComunicacao();
  replay.rede.SelecionaProtocolo(1);
  const auto situacao = replay.Replay().Situacao();
  EXPECT_EQ(situacao.linha, 3u);
  EXPECT_EQ(situacao.linhas, gravada.gravacao.registros.size() + 1);
  EXPECT_EQ(situacao.conferidas, 1u);
  EXPECT_EQ(situacao.desviadas, 1u);
  EXPECT_EQ(situacao.primeiroDesvio,
            "chamada n\xBA 2: veio SelecionaProtocolo(1) = 1 onde a linha 3 tem SelecionaProtocolo(0) = 1");
  // Reinicia ends the replay; the simulation answers alone again.
  replay.rede.Reinicia();
  EXPECT_EQ(kova::reproducao::EmCurso(replay.rede), nullptr);
}

}  // namespace

namespace {

// A replay's place, taken up by the same recording's replay made anew (as
// another load of the library does) before every read of the session: the
// program gets the same bytes at the same times, and the report is the
// uninterrupted replay's, divergences and counts included.
TEST(Reproducao, AReplayTakenUpAgainBeforeEveryReadGoesOnAsIfUninterrupted) {
  const Gravada gravada(10);
  struct Caso {
    const char* nome;
    Ritmo ritmo;
    std::string saudacao;
  };
  const Caso casos[] = {
      {"as recorded", {}, "Ol\xE1!"},
      {"at once", {1.0, true}, "Ol\xE1!"},
      {"another greeting", {}, "Bom dia!"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Reproduzida inteira(gravada.gravacao, caso.ritmo);
    Programa deUmaVez;
    deUmaVez.saudacao = caso.saudacao;
    deUmaVez.periodo = 7;
    deUmaVez.Executa(inteira.rede, inteira.agora);

    Reproduzida retomada(gravada.gravacao, caso.ritmo);
    Programa aosPedacos = Programa{};
    aosPedacos.saudacao = caso.saudacao;
    aosPedacos.periodo = 7;
    int retomadas = 0;
    aosPedacos.Executa(retomada.rede, retomada.agora, [&] {
      const std::string retrato = retomada.Replay().Retrato();
      ++retomada.agora;  // the new load's clock has moved on
      ASSERT_TRUE(kova::reproducao::Reproduz(retomada.rede, gravada.gravacao, Ritmo{3.0, false}, {}, retrato));
      --retomada.agora;
      ++retomadas;
    });
    EXPECT_EQ(retomadas, std::count_if(inteira.rede.Chamadas().begin(), inteira.rede.Chamadas().end(),
                                       [](const kova::Chamada& chamada) { return chamada.funcao == KovaSim_LerBuffer; }));
    EXPECT_EQ(aosPedacos.lidos, deUmaVez.lidos);
    EXPECT_EQ(aosPedacos.chegadas, deUmaVez.chegadas);
    EXPECT_EQ(retomada.Relatorio(), inteira.Relatorio());
    EXPECT_EQ(retomada.Replay().SemDesvios(), caso.saudacao == gravada.programa.saudacao) << retomada.Relatorio();
  }
}

// A place is taken up only by a replay of the recording it was taken from,
// and only whole; otherwise nothing changes.
TEST(Reproducao, APlaceOfAnotherRecordingOrCutShortIsNotTakenUp) {
  const Gravada gravada(10);
  Reproduzida replay(gravada.gravacao);
  Programa programa;
  programa.Executa(replay.rede, replay.agora);
  const std::string retrato = replay.Replay().Retrato();
  const std::string relatorio = replay.Relatorio();

  kova::formato::Gravacao outra = gravada.gravacao;
  outra.registros.pop_back();
  EXPECT_FALSE(kova::reproducao::Reproduz(replay.rede, outra, {}, {}, retrato));
  for (const std::size_t corte : {std::size_t{1}, std::size_t{10}, retrato.size() / 2, retrato.size() - 1}) {
    SCOPED_TRACE(corte);
    EXPECT_FALSE(kova::reproducao::Reproduz(replay.rede, gravada.gravacao, {}, {}, retrato.substr(0, corte)));
  }
  EXPECT_FALSE(kova::reproducao::Reproduz(replay.rede, gravada.gravacao, {}, {}, retrato + "x"));
  EXPECT_EQ(replay.Relatorio(), relatorio) << "the replay in progress goes on";
}

}  // namespace
