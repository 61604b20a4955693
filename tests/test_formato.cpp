// The recording format on its own: lines written and read back, the display
// text's escapes, runs of empty reads folded into one line, hidden
// recordings, and every kind of damaged file refused with its line and a
// clear message.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "Bytes.h"
#include "Gravacao.h"
#include "Oculta.h"
#include "Registros.h"
#include "Series.h"
#include "Texto.h"

namespace {

namespace formato = kova::formato;
using formato::Registro;

constexpr int kInicia = formato::NumeroDaFuncao("IniciaComunicacao");
constexpr int kProtocolo = formato::NumeroDaFuncao("SelecionaProtocolo");
constexpr int kCursor = formato::NumeroDaFuncao("PosicionaCursor");
constexpr int kEscreve = formato::kEscreveDisplay;
constexpr int kLer = formato::kLerBuffer;
constexpr int kSerial = formato::kEnviaSerial;

// A call of thread 7 at 1234.5 ms unless told otherwise.
Registro Chamada(int funcao, formato::Argumentos argumentos, int resultado, double ms = 1234.5,
                 std::uint32_t thread = 7) {
  Registro registro = teste::Linha(ms, funcao, std::move(argumentos), resultado);
  registro.thread = thread;
  return registro;
}

Registro Escreve(std::string texto, int resultado = 1) {
  Registro registro = Chamada(kEscreve, {0}, resultado);
  registro.temTexto = true;
  registro.texto = std::move(texto);
  return registro;
}

Registro Nulo() {
  Registro registro = Escreve("");
  registro.textoNulo = true;
  return registro;
}

Registro Serie(double ms, std::uint64_t repeticoes, double duracao, int terminal = 0, std::uint32_t thread = 7) {
  Registro registro = Chamada(kLer, {terminal}, 0, ms, thread);
  registro.repeticoes = repeticoes;
  registro.duracao = duracao;
  return registro;
}

using teste::Cabecalho;

std::string Texto(const formato::Cabecalho& cabecalho, const std::vector<Registro>& registros) {
  std::string texto = formato::LinhaDoCabecalho(cabecalho) + "\r\n";
  for (const Registro& registro : registros) texto += formato::LinhaDoRegistro(registro) + "\r\n";
  return texto;
}

const std::string kCabecalho =
    "KOVAGRAVA\t2\t1.0.0\t2026-12-16 18:40:00\tC:\\Program Files\\Loja\\LUMQSB32.original.dll\t2.10.0.0\t"
    "Caixa \xC1gil.exe\tclara\r\n";

// Every kind of field: each function, every escape, the edges of numbers.
std::vector<Registro> TodasAsFormas() {
  return {
      Chamada(kInicia, {}, 1, 0),
      Chamada(kProtocolo, {1}, 1, 0.1),
      Chamada(formato::NumeroDaFuncao("LimpaDisplay"), {-5}, 0, 2.3),
      Escreve("Ol\xE1, \"mundo\"\\ \t\r\n" + Bytes({0, 1, 27, 0x7F, 0x81, 0x9D, 0xFF})),
      Escreve(""),
      Nulo(),
      Escreve("NULL"),
      Chamada(kCursor, {0, 2, 39}, 1, 99999999.9),
      Chamada(kCursor, {0, 2, 39}, 1, 1e17),
      Chamada(kLer, {3}, 'A'),
      Chamada(kLer, {3}, 0x1E7),
      Chamada(kLer, {3}, -1),
      Chamada(kSerial, {0, 0x41, 'S'}, 1),
      Chamada(kSerial, {1, 0x00, 'R'}, 0),
      Chamada(kSerial, {1, 0xFF, 13}, 0),
      Chamada(kSerial, {1, 0x27, '\''}, 0),
      Chamada(formato::NumeroDaFuncao("VersaoFirmware"), {2}, 1, 1234.5, 4294967295u),
      Chamada(formato::NumeroDaFuncao("ComandoGenerico"), {0, 15}, -2147483647 - 1),
      Chamada(formato::NumeroDaFuncao("LeituraCodigoBarras"), {2147483647}, 1),
      Serie(10.0, 2, 0.1),
      Serie(60000.7, 60000, 599990.3, 1, 12),
      [] {
        Registro eco = Escreve("", 0);
        eco.repeticoes = 59999;
        eco.duracao = 599980.2;
        return eco;
      }(),
  };
}

// ---------------------------------------------------------------------------
// Lines as written.

TEST(FormatoGravacao, LinesReadAsTheFormatSays) {
  EXPECT_EQ(formato::LinhaDoCabecalho(Cabecalho()) + "\r\n", kCabecalho);
  formato::Cabecalho comControle = Cabecalho(true);
  comControle.programa = "a\tb\r\nc";
  EXPECT_EQ(formato::LinhaDoCabecalho(comControle),
            "KOVAGRAVA\t2\t1.0.0\t2026-12-16 18:40:00\tC:\\Program Files\\Loja\\LUMQSB32.original.dll\t2.10.0.0\t"
            "a b  c\toculta");

  struct Caso {
    Registro registro;
    std::string linha;
  };
  const Caso casos[] = {
      {Chamada(kInicia, {}, 1, 0), "0.0\t7\tIniciaComunicacao\t\t1"},
      {Chamada(kCursor, {0, 2, 39}, 1, 12.34), "12.3\t7\tPosicionaCursor\t0, 2, 39\t1"},
      {Chamada(kCursor, {0, 2, 39}, 1, 12.36), "12.4\t7\tPosicionaCursor\t0, 2, 39\t1"},
      {Chamada(kLer, {3}, 2), "1234.5\t7\tLerBuffer\t3\t0x02"},
      {Chamada(kSerial, {1, 0x0D, 'R'}, 0), "1234.5\t7\tEnviaSerial\t1, 0x0D, 'R'\t0"},
      {Chamada(kSerial, {1, 0xE7, 5}, 0), "1234.5\t7\tEnviaSerial\t1, 0xE7, '[05]'\t0"},
      {Escreve("a\tb\rc\nd"), "1234.5\t7\tEscreveDisplay\t0, \"a\\tb\\rc\\nd\"\t1"},
      {Escreve("\"\\"), "1234.5\t7\tEscreveDisplay\t0, \"\\\"\\\\\"\t1"},
      {Escreve(Bytes({1, 27, 0x7F}) + "\xE7[09]"), "1234.5\t7\tEscreveDisplay\t0, \"\\x01\\x1B\\x7F\xE7[09]\"\t1"},
      {Serie(100.25, 6000, 59990.04, 2, 9), "100.3\t9\tLerBuffer\t2\t0x00\t6000\t59990.0"},
      {Nulo(), "1234.5\t7\tEscreveDisplay\t0, NULL\t1"},
      {Escreve("NULL"), "1234.5\t7\tEscreveDisplay\t0, \"NULL\"\t1"},
      {Chamada(kInicia, {}, 1, 0.04), "0.0\t7\tIniciaComunicacao\t\t1"},
      {Chamada(kInicia, {}, 1, 1e17), "100000000000000000.0\t7\tIniciaComunicacao\t\t1"},
      {Chamada(kInicia, {}, 1, 1e18), "1000000000000000000.0\t7\tIniciaComunicacao\t\t1"},
      {Chamada(kInicia, {}, 1, -5), "0.0\t7\tIniciaComunicacao\t\t1"},
  };
  for (const auto& caso : casos) EXPECT_EQ(formato::LinhaDoRegistro(caso.registro), caso.linha);
}

// ---------------------------------------------------------------------------
// Round trips.

TEST(FormatoGravacao, EveryKindOfCallReadsBackAsItWasWritten) {
  for (const bool oculta : {false, true}) {
    const std::vector<Registro> registros = TodasAsFormas();
    const auto lida = formato::LeGravacao(Texto(Cabecalho(oculta), registros));
    ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << std::get<formato::ErroDeLeitura>(lida).mensagem;
    const auto& gravacao = std::get<formato::Gravacao>(lida);
    EXPECT_EQ(gravacao.cabecalho, Cabecalho(oculta));
    ASSERT_EQ(gravacao.registros.size(), registros.size());
    for (std::size_t i = 0; i < registros.size(); ++i)
      EXPECT_EQ(gravacao.registros[i], registros[i]) << formato::LinhaDoRegistro(registros[i]);
  }
}

TEST(FormatoGravacao, LfLineEndsAndEmptyLinesFromAnEditorAreRead) {
  const std::string texto = "KOVAGRAVA\t1\t\t\t\t\tp.exe\tclara\n\n0.5\t1\tLerBuffer\t0\t0x41\n\r\n";
  const auto lida = formato::LeGravacao(texto);
  ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << std::get<formato::ErroDeLeitura>(lida).mensagem;
  const auto& gravacao = std::get<formato::Gravacao>(lida);
  EXPECT_EQ(gravacao.cabecalho.programa, "p.exe");
  EXPECT_EQ(gravacao.cabecalho.biblioteca, "");
  ASSERT_EQ(gravacao.registros.size(), 1u);
  EXPECT_EQ(gravacao.registros[0], Chamada(kLer, {0}, 'A', 0.5, 1));
}

// However long a time, its line reads back: to the nearest tenth of a
// millisecond, or to the double's own precision above that.
TEST(FormatoGravacao, AnyTimeIsWrittenSoThatItReadsBack) {
  for (const double ms : {0.0, 0.04, 12.34, 1e15 + 0.5, 1e17, 9.3e17, 1e19, 1e300, std::numeric_limits<double>::max()}) {
    const auto lida = formato::LeGravacao(kCabecalho + formato::LinhaDoRegistro(Chamada(kInicia, {}, 1, ms)) + "\r\n");
    ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << ms << ": " << std::get<formato::ErroDeLeitura>(lida).mensagem;
    const double lido = std::get<formato::Gravacao>(lida).registros.at(0).milissegundos;
    EXPECT_LE(std::abs(lido - ms), std::max(0.05, ms * 1e-15)) << ms;
  }
}

// A recording cut at any byte (a crash, a full disk) reads as the calls of
// its whole lines or is refused: never as a call with a field cut short.
TEST(FormatoGravacao, ARecordingCutAnywhereIsReadUpToAWholeLineOrRefused) {
  const std::vector<Registro> registros = TodasAsFormas();
  const std::string texto = Texto(Cabecalho(), registros);
  for (std::size_t tamanho = 0; tamanho < texto.size(); ++tamanho) {
    const std::string cortado = texto.substr(0, tamanho);
    const auto lida = formato::LeGravacao(cortado);
    const bool linhaInteira = tamanho > 0 && cortado.back() == '\n';
    if (!linhaInteira) {
      ASSERT_TRUE(std::holds_alternative<formato::ErroDeLeitura>(lida)) << "cut at " << tamanho;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << "cut at " << tamanho;
    const auto& lidos = std::get<formato::Gravacao>(lida).registros;
    ASSERT_LE(lidos.size(), registros.size());
    for (std::size_t i = 0; i < lidos.size(); ++i) ASSERT_EQ(lidos[i], registros[i]) << "cut at " << tamanho;
  }
}

// What a recorder that died leaves: its text, then the zeroed room it had
// grown the file by; or, if it died rewriting the runs in progress, a zero
// where they began and what it had copied after it. The recording reads up
// to the first zero byte.
TEST(FormatoGravacao, ARecordingEndsAtItsFirstZeroByte) {
  const std::string linha = "1.0\t7\tLerBuffer\t0\t0x41\r\n";
  const std::string zeros(300, '\0');
  struct Caso {
    const char* nome;
    std::string texto;
    std::size_t registros;  // read; npos: refused
  };
  const Caso casos[] = {
      {"zeros after the text", kCabecalho + linha + zeros, 1},
      {"zeros after the header", kCabecalho + zeros, 0},
      {"a zero, then bytes of a rewrite cut short", kCabecalho + linha + '\0' + linha.substr(1) + "2.0\t7\tLer" + zeros, 1},
      {"zeros in the middle of a line", kCabecalho + linha.substr(0, 10) + zeros, std::string::npos},
      {"nothing but zeros", zeros, std::string::npos},
  };
  for (const Caso& caso : casos) {
    const auto lida = formato::LeGravacao(caso.texto);
    if (caso.registros == std::string::npos) {
      EXPECT_TRUE(std::holds_alternative<formato::ErroDeLeitura>(lida)) << caso.nome;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << caso.nome;
    EXPECT_EQ(std::get<formato::Gravacao>(lida).registros.size(), caso.registros) << caso.nome;
  }
}

// Read piece by piece, in pieces of any size, a text reads as it reads
// whole: the same calls, or the same refusal at the same line.
TEST(FormatoGravacao, ARecordingReadPieceByPieceReadsAsWhole) {
  struct NaMemoria : formato::LeitorDeGravacao::Destino {
    formato::Gravacao gravacao;
    void Cabecalho(const formato::Cabecalho& cabecalho) override { gravacao.cabecalho = cabecalho; }
    void Registro(const formato::Registro& registro) override { gravacao.registros.push_back(registro); }
  };
  const std::string inteiro = Texto(Cabecalho(), TodasAsFormas());
  const std::string textos[] = {
      inteiro,
      inteiro + std::string(300, '\0') + "lixo",
      "KOVAGRAVA\t1\t\t\t\t\tp.exe\tclara\n\n0.5\t1\tLerBuffer\t0\t0x41\n\r\n",
      inteiro.substr(0, inteiro.size() - 5),
      inteiro + "12.0\t7\tLerBuffer\t0\t0x41\t2\t1.0\r\n" + inteiro,
      "",
      "\r\n\r\n",
  };
  for (const std::string& texto : textos) {
    const auto inteira = formato::LeGravacao(texto);
    for (const std::size_t tamanho : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, texto.size() + 1}) {
      SCOPED_TRACE("pieces of " + std::to_string(tamanho) + " of " + texto.substr(0, 40));
      NaMemoria destino;
      formato::LeitorDeGravacao leitor(destino);
      for (std::size_t i = 0; i < texto.size() && leitor.Acrescenta(std::string_view(texto).substr(i, tamanho)); i += tamanho) {
      }
      const auto erro = leitor.Termina();
      if (const auto* esperado = std::get_if<formato::ErroDeLeitura>(&inteira)) {
        ASSERT_TRUE(erro.has_value());
        EXPECT_EQ(erro->linha, esperado->linha);
        EXPECT_EQ(erro->mensagem, esperado->mensagem);
      } else {
        ASSERT_FALSE(erro.has_value()) << erro->mensagem;
        EXPECT_EQ(destino.gravacao.cabecalho, std::get<formato::Gravacao>(inteira).cabecalho);
        EXPECT_EQ(destino.gravacao.registros, std::get<formato::Gravacao>(inteira).registros);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The display text.

TEST(FormatoGravacao, EveryByteOfADisplayTextReadsBackAndNoneBreaksALineOrAField) {
  std::string todos;
  for (int byte = 0; byte < 256; ++byte) todos += static_cast<char>(byte);
  const std::string escapado = formato::TextoEscapado(todos);
  EXPECT_EQ(escapado.find_first_of(std::string("\t\r\n") + '\0'), std::string::npos);
  for (std::size_t i = 0; i < escapado.size(); ++i) {
    if (escapado[i] == '\\') ++i;  // the escaped byte
    else EXPECT_NE(escapado[i], '"') << "a quote that would end the text, at " << i;
  }
  EXPECT_EQ(formato::TextoDesescapado(escapado), todos);

  struct Caso {
    std::string escapado;
    std::optional<std::string> texto;
  };
  const Caso casos[] = {
      {"", ""},
      {"\\x41\\xe7\\xFF", "A\xE7\xFF"},  // hexadecimal digits in either case, as a hand may write them
      {"\\", std::nullopt},
      {"a\\", std::nullopt},
      {"\\q", std::nullopt},
      {"\\x4", std::nullopt},
      {"\\x4G", std::nullopt},
      {"\\0", std::nullopt},
  };
  for (const auto& caso : casos) EXPECT_EQ(formato::TextoDesescapado(caso.escapado), caso.texto) << caso.escapado;
}

// ---------------------------------------------------------------------------
// Runs of empty reads.

// The lines ready after each call, in the format's text, and at the end.
struct Passo {
  Registro chamada;
  std::vector<std::string> prontas;
};

struct CasoDeSeries {
  const char* nome;
  std::vector<Passo> passos;
  std::vector<std::string> noFim;  // the lines that the recording's close writes
};

void Confere(const CasoDeSeries& caso) {
  const auto& [nome, passos, noFim] = caso;
  formato::Series series;
  for (std::size_t i = 0; i < passos.size(); ++i) {
    std::vector<Registro> prontos;
    series.Recebe(passos[i].chamada, prontos);
    std::vector<std::string> linhas;
    for (const Registro& registro : prontos) linhas.push_back(formato::LinhaDoRegistro(registro));
    EXPECT_EQ(linhas, passos[i].prontas) << nome << ", call " << i;
  }
  std::vector<Registro> prontos;
  series.Encerra(prontos);
  std::vector<std::string> linhas;
  for (const Registro& registro : prontos) linhas.push_back(formato::LinhaDoRegistro(registro));
  EXPECT_EQ(linhas, noFim) << nome << ", at the end";
  EXPECT_TRUE(series.EmCurso().empty()) << nome;
}

Registro Vazia(double ms, int terminal = 0, std::uint32_t thread = 7) { return Chamada(kLer, {terminal}, 0, ms, thread); }

TEST(FormatoSeries, ARunOfEmptyReadsIsOneLineWrittenWhenItEnds) {
  const Registro tecla = Chamada(kLer, {0}, 'A', 40);
  const Registro cursor = Chamada(kCursor, {0, 1, 0}, 1, 40);
  const CasoDeSeries casos[] = {
      {"other calls are ready at once", {{cursor, {"40.0\t7\tPosicionaCursor\t0, 1, 0\t1"}}}, {}},
      {"one empty read is a plain call",
       {{Vazia(10), {}}, {tecla, {"10.0\t7\tLerBuffer\t0\t0x00", "40.0\t7\tLerBuffer\t0\t0x41"}}},
       {}},
      {"a run ends at a read that finds a byte",
       {{Vazia(10), {}}, {Vazia(20), {}}, {Vazia(30.5), {}}, {tecla, {"10.0\t7\tLerBuffer\t0\t0x00\t3\t20.5", "40.0\t7\tLerBuffer\t0\t0x41"}}},
       {}},
      {"a run ends at any other call",
       {{Vazia(10), {}}, {Vazia(20), {}}, {cursor, {"10.0\t7\tLerBuffer\t0\t0x00\t2\t10.0", "40.0\t7\tPosicionaCursor\t0, 1, 0\t1"}}},
       {}},
      {"reading another terminal starts another run",
       {{Vazia(10, 0), {}}, {Vazia(20, 0), {}}, {Vazia(30, 1), {"10.0\t7\tLerBuffer\t0\t0x00\t2\t10.0"}}, {Vazia(40, 1), {}}},
       {"30.0\t7\tLerBuffer\t1\t0x00\t2\t10.0"}},
      {"the run in progress is written when the recording closes",
       {{Vazia(10), {}}, {Vazia(20), {}}},
       {"10.0\t7\tLerBuffer\t0\t0x00\t2\t10.0"}},
      {"threads interleave: each has its own run, other threads' calls go straight through",
       {{Vazia(10, 0, 1), {}},
        {Vazia(11, 0, 2), {}},
        {Vazia(20, 0, 1), {}},
        {Chamada(kCursor, {0, 1, 0}, 1, 21, 3), {"21.0\t3\tPosicionaCursor\t0, 1, 0\t1"}},
        {Vazia(21, 0, 2), {}},
        {Chamada(kLer, {0}, 'A', 30, 1), {"10.0\t1\tLerBuffer\t0\t0x00\t2\t10.0", "30.0\t1\tLerBuffer\t0\t0x41"}},
        {Vazia(31, 0, 2), {}}},
       {"11.0\t2\tLerBuffer\t0\t0x00\t3\t20.0"}},
  };
  for (const auto& caso : casos) Confere(caso);
}

Registro Eco(double ms, std::string texto = "", std::uint32_t thread = 7) {
  Registro eco = Escreve(std::move(texto), 0);
  eco.milissegundos = ms;
  eco.thread = thread;
  return eco;
}

// Our own program echoes each read on the display, an empty text after an
// empty read: its idle polling repeats a cycle of two calls.
TEST(FormatoSeries, AnIdleCycleOfAReadAndTheSameFewCallsIsOneLinePerCall) {
  const Registro tecla = Chamada(kLer, {0}, 'A', 40);
  const Registro cursor = Chamada(kCursor, {0, 1, 0}, 1, 41);
  const CasoDeSeries casos[] = {
      {"the read and its echo, until a key",
       {{Vazia(0), {}}, {Eco(0.5), {}}, {Vazia(10), {}}, {Eco(10.5), {}}, {Vazia(20), {}}, {Eco(20.5), {}}, {Vazia(30), {}},
        {tecla, {"0.0\t7\tLerBuffer\t0\t0x00\t4\t30.0", "0.5\t7\tEscreveDisplay\t0, \"\"\t0\t3\t20.0",
                 "40.0\t7\tLerBuffer\t0\t0x41"}}},
       {}},
      {"a call that breaks the cycle ends it",
       {{Vazia(0), {}}, {Eco(0.5), {}}, {Vazia(10), {}}, {Eco(10.5), {}},
        {Eco(11, "A"), {"0.0\t7\tLerBuffer\t0\t0x00\t2\t10.0", "0.5\t7\tEscreveDisplay\t0, \"\"\t0\t2\t10.0",
                        "11.0\t7\tEscreveDisplay\t0, \"A\"\t0"}}},
       {}},
      {"a cycle never repeated is written as plain calls once it is too long",
       {{Vazia(0), {}}, {Eco(1), {}}, {Eco(2), {}}, {Eco(3), {}},
        {cursor, {"0.0\t7\tLerBuffer\t0\t0x00", "1.0\t7\tEscreveDisplay\t0, \"\"\t0", "2.0\t7\tEscreveDisplay\t0, \"\"\t0",
                  "3.0\t7\tEscreveDisplay\t0, \"\"\t0", "41.0\t7\tPosicionaCursor\t0, 1, 0\t1"}}},
       {}},
      {"the cycle in progress is written when the recording closes",
       {{Vazia(0), {}}, {Eco(0.5), {}}, {Vazia(10), {}}},
       {"0.0\t7\tLerBuffer\t0\t0x00\t2\t10.0", "0.5\t7\tEscreveDisplay\t0, \"\"\t0"}},
  };
  for (const auto& caso : casos) Confere(caso);
}

// A program that serves several terminals reads each in turn: the reads that
// find nothing, and the few calls after each, are one cycle.
TEST(FormatoSeries, APollOfSeveralTerminalsIsOneCycle) {
  const Registro cursor = Chamada(kCursor, {0, 1, 0}, 1, 41);
  const CasoDeSeries casos[] = {
      {"four terminals, until a key on terminal 2",
       {{Vazia(0, 0), {}}, {Vazia(1, 1), {}}, {Vazia(2, 2), {}}, {Vazia(3, 3), {}},
        {Vazia(10, 0), {}}, {Vazia(11, 1), {}}, {Vazia(12, 2), {}}, {Vazia(13, 3), {}},
        {Vazia(20, 0), {}}, {Vazia(21, 1), {}},
        {Chamada(kLer, {2}, 'A', 22), {"0.0\t7\tLerBuffer\t0\t0x00\t3\t20.0", "1.0\t7\tLerBuffer\t1\t0x00\t3\t20.0",
                                       "2.0\t7\tLerBuffer\t2\t0x00\t2\t10.0", "3.0\t7\tLerBuffer\t3\t0x00\t2\t10.0",
                                       "22.0\t7\tLerBuffer\t2\t0x41"}}},
       {}},
      {"each read with its echo",
       {{Vazia(0, 0), {}}, {Eco(0.5), {}}, {Vazia(1, 1), {}}, {Eco(1.5), {}},
        {Vazia(10, 0), {}}, {Eco(10.5), {}}, {Vazia(11, 1), {}}, {Eco(11.5), {}}, {Vazia(20, 0), {}},
        {cursor, {"0.0\t7\tLerBuffer\t0\t0x00\t3\t20.0", "0.5\t7\tEscreveDisplay\t0, \"\"\t0\t2\t10.0",
                  "1.0\t7\tLerBuffer\t1\t0x00\t2\t10.0", "1.5\t7\tEscreveDisplay\t0, \"\"\t0\t2\t10.0",
                  "41.0\t7\tPosicionaCursor\t0, 1, 0\t1"}}},
       {}},
      {"a byte in the first turn ends the cycle before it closes",
       {{Vazia(0, 0), {}}, {Vazia(1, 1), {}},
        {Chamada(kLer, {2}, 'A', 2), {"0.0\t7\tLerBuffer\t0\t0x00", "1.0\t7\tLerBuffer\t1\t0x00", "2.0\t7\tLerBuffer\t2\t0x41"}}},
       {}},
      {"the last turn's reads made once are plain lines",
       {{Vazia(0, 0), {}}, {Vazia(1, 1), {}}, {Vazia(2, 2), {}}, {Vazia(10, 0), {}},
        {Chamada(kLer, {1}, 'A', 11), {"0.0\t7\tLerBuffer\t0\t0x00\t2\t10.0", "1.0\t7\tLerBuffer\t1\t0x00",
                                       "2.0\t7\tLerBuffer\t2\t0x00", "11.0\t7\tLerBuffer\t1\t0x41"}}},
       {}},
  };
  for (const auto& caso : casos) Confere(caso);

  // More terminals than a cycle takes reads: its reads are plain lines once
  // one more comes, and that one begins the next cycle.
  CasoDeSeries muitos{"more terminals than a cycle takes", {}, {}};
  for (std::size_t t = 0; t < formato::Series::kLeiturasPorCiclo; ++t)
    muitos.passos.push_back({Vazia(static_cast<double>(t), static_cast<int>(t)), {}});
  Passo mais{Vazia(100, 99), {}};
  for (std::size_t t = 0; t < formato::Series::kLeiturasPorCiclo; ++t)
    mais.prontas.push_back(std::to_string(t) + ".0\t7\tLerBuffer\t" + std::to_string(t) + "\t0x00");
  muitos.passos.push_back(mais);
  muitos.noFim = {"100.0\t7\tLerBuffer\t99\t0x00"};
  Confere(muitos);
}

// An idle hour of a program polling four terminals every 10 ms, an echo after
// each empty read, is eight lines, and nothing is written while it lasts but
// its first turn.
TEST(FormatoSeries, AnIdleHourOfFourTerminalsIsAFewLines) {
  constexpr int kTerminais = 4;
  constexpr std::uint64_t kVoltas = 60 * 60 * 100;
  formato::Series series;
  std::vector<Registro> prontos;
  std::uint64_t escritas = 0;
  for (std::uint64_t volta = 0; volta < kVoltas; ++volta) {
    for (int terminal = 0; terminal < kTerminais; ++terminal) {
      const double ms = 10.0 * static_cast<double>(volta) + terminal;
      Registro eco = Escreve("", 1);
      eco.argumentos = {terminal};
      eco.milissegundos = ms + 0.5;
      escritas += series.Recebe(Vazia(ms, terminal), prontos);
      escritas += series.Recebe(eco, prontos);
    }
  }
  EXPECT_EQ(escritas, 2u * kTerminais) << "only the first turn is written";
  EXPECT_TRUE(prontos.empty());
  series.Encerra(prontos);
  ASSERT_EQ(prontos.size(), 2u * kTerminais);
  for (std::size_t i = 0; i < prontos.size(); ++i) {
    SCOPED_TRACE(formato::LinhaDoRegistro(prontos[i]));
    EXPECT_EQ(prontos[i].funcao, i % 2 == 0 ? kLer : kEscreve);
    EXPECT_EQ(prontos[i].argumentos[0], static_cast<int>(i / 2));
    EXPECT_EQ(prontos[i].repeticoes, kVoltas);
    EXPECT_DOUBLE_EQ(prontos[i].duracao, 10.0 * (kVoltas - 1));
  }
  // Written and read back, the run is the same eight calls.
  std::string texto = formato::LinhaDoCabecalho(Cabecalho()) + "\r\n";
  formato::AcrescentaLinhas(prontos, texto);
  const auto lida = formato::LeGravacao(texto);
  ASSERT_TRUE(std::holds_alternative<formato::Gravacao>(lida)) << std::get<formato::ErroDeLeitura>(lida).mensagem;
  EXPECT_EQ(std::get<formato::Gravacao>(lida).registros, prontos);
}

// What the recorder must write at each call: everything but a repeat of an
// idle cycle already seen, which only counts.
TEST(FormatoSeries, OnlyARepeatOfACycleAlreadySeenLeavesNothingToWrite) {
  struct Caso {
    const char* nome;
    std::vector<Registro> chamadas;
    std::vector<bool> escrever;
  };
  const Registro cursor = Chamada(kCursor, {0, 1, 0}, 1, 41);
  const Caso casos[] = {
      {"other calls", {cursor, cursor}, {true, true}},
      {"a run of reads", {Vazia(0), Vazia(10), Vazia(20), Chamada(kLer, {0}, 'A', 30)}, {true, false, false, true}},
      {"a cycle with its echo", {Vazia(0), Eco(1), Vazia(10), Eco(11), Vazia(20), cursor},
       {true, true, false, false, false, true}},
      {"a cycle that grows, then breaks", {Vazia(0), Eco(1), Eco(2, "A"), Vazia(10), Eco(11), Eco(12)},
       {true, true, true, false, false, true}},
      {"another thread's repeats", {Vazia(0, 0, 1), Vazia(1, 0, 2), Vazia(10, 0, 1), Vazia(11, 0, 2)},
       {true, true, false, false}},
  };
  for (const Caso& caso : casos) {
    formato::Series series;
    std::vector<Registro> prontos;
    std::vector<bool> escrever;
    for (const Registro& chamada : caso.chamadas) escrever.push_back(series.Recebe(chamada, prontos));
    EXPECT_EQ(escrever, caso.escrever) << caso.nome;
  }
}

TEST(FormatoSeries, TheRunInProgressCountsUp) {
  formato::Series series;
  std::vector<Registro> prontos;
  for (int i = 0; i < 100; ++i) series.Recebe(Vazia(10.0 * i), prontos);
  series.Recebe(Vazia(5, 0, 8), prontos);
  EXPECT_TRUE(prontos.empty());
  ASSERT_EQ(series.EmCurso().size(), 2u);
  EXPECT_EQ(formato::LinhaDoRegistro(series.EmCurso()[0]), "0.0\t7\tLerBuffer\t0\t0x00\t100\t990.0");
  EXPECT_EQ(formato::LinhaDoRegistro(series.EmCurso()[1]), "5.0\t8\tLerBuffer\t0\t0x00");
}

// ---------------------------------------------------------------------------
// Hidden recordings.

TEST(FormatoOculta, TerminalBytesSerialBytesAndDisplayTextsBecomePlaceholdersKeepingControlBytes) {
  struct Caso {
    Registro registro;
    std::string linha;
  };
  const Caso casos[] = {
      {Chamada(kLer, {0}, '7'), "1234.5\t7\tLerBuffer\t0\t0x30"},
      {Chamada(kLer, {0}, 'b'), "1234.5\t7\tLerBuffer\t0\t0x58"},
      {Chamada(kLer, {0}, 0xE7), "1234.5\t7\tLerBuffer\t0\t0x58"},
      {Chamada(kLer, {0}, 0x02), "1234.5\t7\tLerBuffer\t0\t0x02"},  // STX, ETX, CR, ESC frame what was read
      {Chamada(kLer, {0}, 0x0D), "1234.5\t7\tLerBuffer\t0\t0x0D"},
      {Chamada(kLer, {0}, 0), "1234.5\t7\tLerBuffer\t0\t0x00"},
      {Chamada(kLer, {0}, 0x130), "1234.5\t7\tLerBuffer\t0\t0x130"},  // more than a byte: each byte hidden
      {Chamada(kLer, {0}, 0x1E7), "1234.5\t7\tLerBuffer\t0\t0x158"},
      {Chamada(kLer, {0}, 0x10D), "1234.5\t7\tLerBuffer\t0\t0x10D"},
      {Chamada(kLer, {0}, 0x41424344), "1234.5\t7\tLerBuffer\t0\t0x58585858"},
      {Chamada(kLer, {0}, -1), "1234.5\t7\tLerBuffer\t0\t0xFFFFFFFF"},  // the library's own answer
      {Escreve("Cart\xE3o 4111-1111\r\n"), "1234.5\t7\tEscreveDisplay\t0, \"XXXXXX 0000X0000\\r\\n\"\t1"},
      {Chamada(kSerial, {0, '9', 'S'}, 1), "1234.5\t7\tEnviaSerial\t0, 0x30, 'S'\t1"},  // what the program sends
      {Chamada(kSerial, {0, 0xE7, 'R'}, 1), "1234.5\t7\tEnviaSerial\t0, 0x58, 'R'\t1"},
      {Chamada(kSerial, {0, 0x03, 'S'}, 1), "1234.5\t7\tEnviaSerial\t0, 0x03, 'S'\t1"},
      {Chamada(kCursor, {0, 2, 39}, 1), "1234.5\t7\tPosicionaCursor\t0, 2, 39\t1"},
  };
  for (auto caso : casos) {
    formato::Oculta(caso.registro);
    EXPECT_EQ(formato::LinhaDoRegistro(caso.registro), caso.linha);
  }
}

// ---------------------------------------------------------------------------
// Damaged recordings.

TEST(FormatoGravacao, ADamagedRecordingIsRefusedWithItsLineAndWhatIsWrong) {
  const std::string linha = "1.0\t7\tLerBuffer\t0\t0x41\r\n";
  struct Caso {
    std::string texto;
    std::size_t linha;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"", 1, "o arquivo está vazio: falta o cabeçalho"},
      {"\r\n\r\n", 2, "o arquivo está vazio: falta o cabeçalho"},
      {kCabecalho + linha + "2.0\t7\tLerBu", 3, "a linha está cortada: o arquivo termina no meio dela, sem o fim de linha"},
      {kCabecalho + "2.0\t7\tLerBuffer\t0\t0x41\r", 2, "a linha está cortada"},
      {"KOVAGRAVA\t3\t9.0\tnovo campo\r\n", 1, "a gravação está na versão 3 do formato, mais nova; este programa lê as versões 1 a 2: use um programa mais novo"},
      {"KOVAGRAVA\t0\r\n", 1, "a gravação está na versão 0 do formato, que não existe; este programa lê as versões 1 a 2"},
      {"KOVAGRAVA\t1\t\t\t\t\tp.exe\tclara\r\n1.0\t7\tEscreveDisplay\t0, NULL\t1\r\n", 2,
       "o texto do display não está entre aspas: NULL"},  // version 1 had no NULL
      {kCabecalho + "100000000000000000.0.5\t7\tLerBuffer\t0\t0x41\r\n", 2, "o tempo \"100000000000000000.0.5\" não é um número de milissegundos"},
      {"KOVAGRAVA\tum\r\n", 1, "a versão do formato \"um\" não é um número"},
      {"KOVAGRAVA\r\n", 1, "o cabeçalho termina antes da versão do formato"},
      {"KOVAGRAVA\t1\ta\tb\r\n", 1, "o cabeçalho tem 4 campo(s); o da versão 1 tem 8"},
      {"KOVAGRAVA\t1\t\t\t\t\tp.exe\tescondida\r\n", 1, "o último campo do cabeçalho é \"escondida\", e não \"clara\" nem \"oculta\""},
      {"Ol\xE1\r\n", 1, "não é uma gravação: a primeira linha não começa por KOVAGRAVA"},
      {"1234\tLerBuffer\t0\t0x41\r\n", 1, "é um rastro salvo por uma versão anterior do terminal virtual, sem cabeçalho"},
      {kCabecalho + linha + "1.0\t7\tLerBuffer\t0\r\n", 3, "a linha tem 4 campo(s); uma chamada tem 5, separados por tabulações (7 quando repetida)"},
      {kCabecalho + "1,5\t7\tLerBuffer\t0\t0x41\r\n", 2, "o tempo \"1,5\" não é um número de milissegundos"},
      {kCabecalho + "-1.0\t7\tLerBuffer\t0\t0x41\r\n", 2, "o tempo \"-1.0\" não é um número de milissegundos"},
      {kCabecalho + "1.\t7\tLerBuffer\t0\t0x41\r\n", 2, "o tempo \"1.\" não é um número de milissegundos"},
      {kCabecalho + "1.0\tsete\tLerBuffer\t0\t0x41\r\n", 2, "a thread \"sete\" não é um número"},
      {kCabecalho + "1.0\t7\tLeBuffer\t0\t0x41\r\n", 2, "\"LeBuffer\" não é uma das onze funções da biblioteca"},
      {kCabecalho + "1.0\t7\tLerBuffer\tzero\t0x41\r\n", 2, "o argumento \"zero\" não é um número"},
      {kCabecalho + "1.0\t7\tLerBuffer\t0, 1\t0x41\r\n", 2, "LerBuffer pede 1 argumento(s) inteiro(s); a linha traz \"0, 1\""},
      {kCabecalho + "1.0\t7\tIniciaComunicacao\t0\t1\r\n", 2, "IniciaComunicacao pede 0 argumento(s) inteiro(s); a linha traz \"0\""},
      {kCabecalho + "1.0\t7\tLerBuffer\t0\t65\r\n", 2, "o resultado \"65\" de LerBuffer não está em hexadecimal (0x41)"},
      {kCabecalho + "1.0\t7\tLimpaDisplay\t0\t1x\r\n", 2, "o resultado \"1x\" não é um número"},
      {kCabecalho + "1.0\t7\tEnviaSerial\t0, 65, 'S'\t1\r\n", 2, "o byte \"65\" de EnviaSerial não é um byte em hexadecimal (0x41)"},
      {kCabecalho + "1.0\t7\tEnviaSerial\t0, 0x141, 'S'\t1\r\n", 2, "o byte \"0x141\" de EnviaSerial não é um byte em hexadecimal (0x41)"},
      {kCabecalho + "1.0\t7\tEnviaSerial\t0, 0x41, S\t1\r\n", 2, "a porta serial \"S\" não é uma letra entre apóstrofos"},
      {kCabecalho + "1.0\t7\tEscreveDisplay\t0\t1\r\n", 2, "EscreveDisplay pede o terminal e o texto entre aspas: 0"},
      {kCabecalho + "1.0\t7\tEscreveDisplay\t0, Ola\t1\r\n", 2, "o texto do display não está entre aspas: Ola"},
      {kCabecalho + "1.0\t7\tEscreveDisplay\t0, \"O\"la\"\t1\r\n", 2, "o texto do display tem uma aspa sem barra invertida"},
      {kCabecalho + "1.0\t7\tEscreveDisplay\t0, \"a\\qb\"\t1\r\n", 2, "o texto do display tem uma barra invertida que não é"},
      {kCabecalho + "1.0\t7\tLerBuffer\t0\t0x00\t1\t0.0\r\n", 2, "uma chamada repetida tem 2 repetições ou mais, não 1"},
      {kCabecalho + "1.0\t7\tLerBuffer\t0\t0x00\tmuitas\t1.0\r\n", 2, "o número de repetições \"muitas\" não é um número"},
      {kCabecalho + linha + "2.0\t7\tLerBuffer\t0\t0x41\t2\t10.0\r\n", 3,
       "LerBuffer deu 0x41 e conta 2 repetições: só uma leitura vazia (0x00) se repete; cada byte que o terminal mandou é uma linha"},
      {kCabecalho + "1.0\t7\tLerBuffer\t0\t0xFFFFFFFF\t5\t10.0\r\n", 2, "LerBuffer deu 0xFFFFFFFF e conta 5 repetições"},
      {kCabecalho + "1.0\t7\tLerBuffer\t0\t0x00\t3\t\r\n", 2, "a duração \"\" não é um número de milissegundos"},
  };
  for (const auto& caso : casos) {
    const auto lida = formato::LeGravacao(caso.texto);
    ASSERT_TRUE(std::holds_alternative<formato::ErroDeLeitura>(lida)) << testing::PrintToString(caso.texto);
    const auto& erro = std::get<formato::ErroDeLeitura>(lida);
    EXPECT_EQ(erro.linha, caso.linha) << testing::PrintToString(caso.texto);
    EXPECT_EQ(erro.mensagem.substr(0, caso.mensagem.size()), caso.mensagem) << testing::PrintToString(caso.texto);
  }
}

}  // namespace
