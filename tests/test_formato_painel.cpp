// The virtual terminal's panel without its window: how the bytes out of a
// port and the recorded calls read, and where the panel goes beside the
// program's window. Plain C++ on the terminal's model, no window involved.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>

#include "Bytes.h"
#include "DesignPainel.h"
#include "FormatoPainel.h"
#include "PosicaoPainel.h"
#include "Registros.h"

namespace {

namespace painel = kova::painel;

// ---------------------------------------------------------------------------
// The panel's texts.

TEST(FormatoPainel, PortShowsPrintablesAsTheyAreOthersInHexAndLfCrAsLineEnd) {
  struct Caso {
    std::string bytes;
    std::string texto;
  };
  const Caso casos[] = {
      {"", ""},
      {"Ok 123", "Ok 123"},
      {"Ok\n\r", "Ok\r\n"},
      {"a\n\rb\n\r", "a\r\nb\r\n"},
      {"\r\n", "[0D][0A]"},                      // CR LF is not the terminal's line end
      {"\n", "[0A]"},                            // a lone LF at the end
      {"\n\n\r", "[0A]\r\n"},                    // only the LF right before the CR pairs
      {Bytes({0, 1, 2, 3, 27, 31}), "[00][01][02][03][1B][1F]"},
      {Bytes({0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D}), "[7F][81][8D][8F][90][9D]"},  // not characters in 1252
      {"a\xE7\xE3o \x80", "a\xE7\xE3o \x80"},  // ç, ã and € as they are
      {"[", "["},
  };
  for (const auto& caso : casos) {
    const std::span bytes(reinterpret_cast<const unsigned char*>(caso.bytes.data()), caso.bytes.size());
    EXPECT_EQ(kova::TextoDaPorta(bytes), caso.texto) << "bytes: " << testing::PrintToString(caso.bytes);
  }
}

kova::Chamada Chamada(KovaSimFuncao funcao, std::initializer_list<int> argumentos, int resultado,
                      std::uint32_t milissegundos = 1234) {
  kova::Chamada chamada;
  chamada.funcao = funcao;
  chamada.numeroArgumentos = static_cast<int>(argumentos.size());
  std::copy(argumentos.begin(), argumentos.end(), chamada.argumentos.begin());
  chamada.resultado = resultado;
  chamada.milissegundos = milissegundos;
  return chamada;
}

kova::Chamada Escreve(const std::string& texto, int tamanhoInteiro, int resultado) {
  kova::Chamada chamada = Chamada(KovaSim_EscreveDisplay, {0}, resultado);
  chamada.temTexto = true;
  chamada.texto = texto;
  chamada.tamanhoTexto = tamanhoInteiro;
  return chamada;
}

TEST(FormatoPainel, CallOnOneLineWithTimeFunctionArgumentsAndResult) {
  struct Caso {
    kova::Chamada chamada;
    std::string linha;
  };
  const Caso casos[] = {
      {Chamada(KovaSim_IniciaComunicacao, {}, 1, 0), "       0 ms  IniciaComunicacao() = 1"},
      {Chamada(KovaSim_FechaComunicacao, {}, 1, 4294967295u), "4294967295 ms  FechaComunicacao() = 1"},
      {Chamada(KovaSim_SelecionaProtocolo, {1}, 1), "    1234 ms  SelecionaProtocolo(1) = 1"},
      {Chamada(KovaSim_LimpaDisplay, {-5}, 0), "    1234 ms  LimpaDisplay(-5) = 0"},
      {Chamada(KovaSim_PosicionaCursor, {0, 2, 39}, 1), "    1234 ms  PosicionaCursor(0, 2, 39) = 1"},
      {Chamada(KovaSim_LerBuffer, {3}, 2), "    1234 ms  LerBuffer(3) = 0x02"},
      {Chamada(KovaSim_LerBuffer, {3}, 0), "    1234 ms  LerBuffer(3) = 0x00"},
      {Chamada(KovaSim_LerBuffer, {0}, 0x1E7), "    1234 ms  LerBuffer(0) = 0x1E7"},
      {Chamada(KovaSim_EnviaSerial, {0, 0x41, 'S'}, 1), "    1234 ms  EnviaSerial(0, 0x41, 'S') = 1"},
      {Chamada(KovaSim_EnviaSerial, {1, 0x0D, 'R'}, 0), "    1234 ms  EnviaSerial(1, 0x0D, 'R') = 0"},
      {Chamada(KovaSim_EnviaSerial, {1, 0xE7, 5}, 0), "    1234 ms  EnviaSerial(1, 0xE7, '[05]') = 0"},
      {Chamada(KovaSim_VersaoFirmware, {2}, 1), "    1234 ms  VersaoFirmware(2) = 1"},
      {Chamada(KovaSim_ComandoGenerico, {0, 15}, 1), "    1234 ms  ComandoGenerico(0, 15) = 1"},
      {Chamada(KovaSim_LeituraCodigoBarras, {0}, 1), "    1234 ms  LeituraCodigoBarras(0) = 1"},
      {Escreve("Ola", 3, 1), "    1234 ms  EscreveDisplay(0, \"Ola\") = 1"},
      {Escreve("", 0, 0), "    1234 ms  EscreveDisplay(0, \"\") = 0"},
      {Escreve("a\rb\xE7", 4, 1), "    1234 ms  EscreveDisplay(0, \"a[0D]b\xE7\") = 1"},
      {Escreve("abc", 300, 1), "    1234 ms  EscreveDisplay(0, \"abc\"... (300 bytes)) = 1"},
  };
  for (const auto& caso : casos) EXPECT_EQ(kova::LinhaDaChamada(caso.chamada), caso.linha);
}

kova::Chamada NaThread(kova::Chamada chamada, double milissegundos, std::uint32_t thread) {
  chamada.milissegundos = milissegundos;
  chamada.thread = thread;
  return chamada;
}

// A run of idle polling in the list: its call's line, then the count so far.
TEST(FormatoPainel, ListLineOfARunCountsItsCallsAfterTheCallsOwnLine) {
  struct Caso {
    kova::Chamada chamada;
    std::uint64_t repeticoes;
    std::string linha;
  };
  const Caso casos[] = {
      {Chamada(KovaSim_LerBuffer, {0}, 0), 137, "    1234 ms  LerBuffer(0) = 0x00  \xD7" "137"},
      {Escreve("", 0, 0), 2, "    1234 ms  EscreveDisplay(0, \"\") = 0  \xD7" "2"},
      {Escreve("a\rb", 3, 1), 1, "    1234 ms  EscreveDisplay(0, \"a[0D]b\") = 1"},
      {Chamada(KovaSim_PosicionaCursor, {0, 2, 39}, 1), 1, "    1234 ms  PosicionaCursor(0, 2, 39) = 1"},
  };
  for (const auto& caso : casos) {
    kova::formato::Registro registro = kova::RegistroDaChamada(caso.chamada);
    registro.repeticoes = caso.repeticoes;
    EXPECT_EQ(kova::LinhaDaLista(registro), caso.linha);
    if (caso.repeticoes == 1) {
      EXPECT_EQ(kova::LinhaDaLista(registro), kova::LinhaDaChamada(caso.chamada));
    }
  }
}

// The saved trace is a recording: the header, then each call with its time
// to a tenth of a millisecond and its thread, the display text escaped; a
// thread's idle run is one line per call of its cycle, written where the run
// ends, and a run still going at the end is written last.
TEST(FormatoPainel, SavedTraceIsARecordingWithTimesThreadsAndIdleRunsFolded) {
  const kova::formato::Cabecalho cabecalho = teste::Cabecalho();

  std::deque<kova::Chamada> rastro{NaThread(Chamada(KovaSim_IniciaComunicacao, {}, 1), 1.5, 7),
                                   NaThread(Escreve("a\tb\rc", 5, 1), 12.34, 7)};
  for (int i = 0; i < 100; ++i) {
    rastro.push_back(NaThread(Chamada(KovaSim_LerBuffer, {0}, 0), 20 + 10 * i, 7));
    rastro.push_back(NaThread(Escreve("", 0, 0), 20.5 + 10 * i, 7));
    if (i == 50) rastro.push_back(NaThread(Chamada(KovaSim_EnviaSerial, {1, 0x41, 'S'}, 1), 525.25, 9));
  }
  rastro.push_back(NaThread(Chamada(KovaSim_LerBuffer, {0}, 0x41), 1015, 7));
  rastro.push_back(NaThread(Chamada(KovaSim_LerBuffer, {0}, 0), 1020, 7));
  rastro.push_back(NaThread(Chamada(KovaSim_LerBuffer, {0}, 0), 1030.06, 7));

  const std::string texto = kova::TextoDaGravacao(cabecalho, rastro);
  EXPECT_EQ(texto, kova::formato::LinhaDoCabecalho(cabecalho) + "\r\n" +
                       "1.5\t7\tIniciaComunicacao\t\t1\r\n"
                       "12.3\t7\tEscreveDisplay\t0, \"a\\tb\\rc\"\t1\r\n"
                       "525.3\t9\tEnviaSerial\t1, 0x41, 'S'\t1\r\n"
                       "20.0\t7\tLerBuffer\t0\t0x00\t100\t990.0\r\n"
                       "20.5\t7\tEscreveDisplay\t0, \"\"\t0\t100\t990.0\r\n"
                       "1015.0\t7\tLerBuffer\t0\t0x41\r\n"
                       "1020.0\t7\tLerBuffer\t0\t0x00\t2\t10.1\r\n");

  const auto lida = kova::formato::LeGravacao(texto);
  ASSERT_TRUE(std::holds_alternative<kova::formato::Gravacao>(lida)) << std::get<kova::formato::ErroDeLeitura>(lida).mensagem;
  const auto& gravacao = std::get<kova::formato::Gravacao>(lida);
  EXPECT_EQ(gravacao.cabecalho, cabecalho);
  ASSERT_EQ(gravacao.registros.size(), 7u);
  EXPECT_EQ(gravacao.registros[1].texto, "a\tb\rc");
  EXPECT_EQ(gravacao.registros[2].thread, 9u);

  EXPECT_EQ(kova::TextoDaGravacao(cabecalho, {}), kova::formato::LinhaDoCabecalho(cabecalho) + "\r\n");
}

// ---------------------------------------------------------------------------
// Where the panel goes.

TEST(PosicaoPainel, BesideTheProgramsWindowWithinTheWorkArea) {
  constexpr RECT kTela{0, 0, 1024, 768};
  constexpr SIZE kPainel{300, 400};
  struct Caso {
    const char* nome;
    std::optional<RECT> programa;
    RECT area;
    SIZE painel;
    POINT esperado;
  };
  const Caso casos[] = {
      {"cabe à direita", RECT{40, 40, 440, 340}, kTela, kPainel, {448, 40}},
      {"cabe à direita por um pixel", RECT{40, 40, 716, 340}, kTela, kPainel, {724, 40}},
      {"só cabe à esquerda", RECT{600, 20, 1000, 320}, kTela, kPainel, {292, 20}},
      {"à esquerda até a borda", RECT{308, 20, 1000, 320}, kTela, kPainel, {0, 20}},
      {"não cabe de lado nenhum", RECT{10, 20, 1010, 320}, kTela, kPainel, {724, 20}},
      {"sem janela do programa", std::nullopt, kTela, kPainel, {724, 0}},
      {"janela embaixo: sobe até caber", RECT{40, 500, 440, 740}, kTela, kPainel, {448, 368}},
      {"área deslocada: acima dela desce", RECT{150, 0, 1110, 300}, RECT{100, 30, 1124, 798}, kPainel, {824, 30}},
      {"painel maior que a área", RECT{40, 40, 440, 340}, RECT{0, 0, 640, 300}, SIZE{700, 500}, {0, 0}},
  };
  for (const auto& caso : casos) {
    const POINT canto = painel::PosicaoAoLado(caso.programa, caso.painel, caso.area);
    EXPECT_EQ(canto.x, caso.esperado.x) << caso.nome;
    EXPECT_EQ(canto.y, caso.esperado.y) << caso.nome;
  }
}

// The program's window (618 x 547 at 96 pixels per inch) centred on shop
// screens at the usual scalings, a 40-pixel taskbar below: the panel never
// covers the window when the screen has room for both, moving the window
// (same size) or taking the compact form; only when neither fits does it go
// to the screen's edge.
TEST(PosicaoPainel, LayoutByScreenAndScaleNeverHidesTheProgramWhenThereIsRoom) {
  enum Lugar { kAoLado, kMovendoOPrograma, kNaBorda };
  struct Caso {
    int largura, altura, dpi;
    painel::Forma forma;
    Lugar lugar;
  };
  using painel::Forma;
  const Caso casos[] = {
      {1366, 768, 96, Forma::Completa, kMovendoOPrograma},  {1366, 768, 120, Forma::Compacta, kMovendoOPrograma},
      {1366, 768, 144, Forma::Compacta, kNaBorda},          {1366, 768, 192, Forma::Compacta, kNaBorda},
      {1600, 1200, 96, Forma::Completa, kAoLado},           {1600, 1200, 120, Forma::Completa, kMovendoOPrograma},
      {1600, 1200, 144, Forma::Compacta, kMovendoOPrograma}, {1600, 1200, 192, Forma::Compacta, kNaBorda},
      {1920, 1080, 96, Forma::Completa, kAoLado},           {1920, 1080, 120, Forma::Completa, kMovendoOPrograma},
      {1920, 1080, 144, Forma::Compacta, kMovendoOPrograma}, {1920, 1080, 192, Forma::Compacta, kNaBorda},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.largura) + "x" + std::to_string(caso.altura) + " at " +
                 std::to_string(caso.dpi * 100 / 96) + "%");
    auto escala = [&caso](int valor) { return MulDiv(valor, caso.dpi, 96); };
    // A tool window's frame and caption around the panel's client area.
    auto janela = [&escala](int largura, int altura) {
      return SIZE{escala(largura) + 8, escala(altura) + escala(19) + 8};
    };
    const RECT area{0, 0, caso.largura, caso.altura - escala(40)};
    const LONG largura = escala(618), altura = escala(547);
    const LONG left = (area.right - largura) / 2, top = std::max(0L, (area.bottom - altura) / 2);
    const RECT programa{left, top, left + largura, top + altura};
    const SIZE completo = janela(painel::kLarguraCliente, painel::kAlturaCliente);
    const SIZE compacto = janela(painel::kLarguraClienteCompacta, painel::kAlturaClienteCompacta);

    const painel::Disposicao disposicao = painel::Dispoe(programa, true, completo, compacto, area);
    EXPECT_EQ(disposicao.forma, caso.forma);
    const SIZE tamanho = disposicao.forma == Forma::Completa ? completo : compacto;
    const RECT ret{disposicao.painel.x, disposicao.painel.y, disposicao.painel.x + tamanho.cx,
                   disposicao.painel.y + tamanho.cy};
    EXPECT_GE(ret.left, area.left);
    EXPECT_LE(ret.right, area.right);
    EXPECT_GE(ret.top, area.top);
    // Where even the compact panel is taller than the area (the program's
    // window is too), it starts at the area's top.
    if (tamanho.cy <= area.bottom - area.top) {
      EXPECT_LE(ret.bottom, area.bottom);
    }
    RECT janelaFinal = programa;
    if (disposicao.programa) OffsetRect(&janelaFinal, disposicao.programa->x - left, disposicao.programa->y - top);
    EXPECT_EQ(disposicao.programa.has_value(), caso.lugar == kMovendoOPrograma);
    EXPECT_GE(janelaFinal.left, area.left);
    EXPECT_LE(janelaFinal.right, area.right);
    RECT sobreposicao{};
    const bool cobre = IntersectRect(&sobreposicao, &ret, &janelaFinal);
    EXPECT_EQ(cobre, caso.lugar == kNaBorda);
    if (caso.lugar == kNaBorda) {
      EXPECT_EQ(ret.right, area.right) << "the edge farther from the window's middle (here the right one)";
    } else {
      EXPECT_EQ(ret.top, std::max(area.top, std::min(janelaFinal.top, area.bottom - tamanho.cy)));
    }

    // A window that may not move (on another thread): beside it or at the
    // edge, never moved.
    const painel::Disposicao parada = painel::Dispoe(programa, false, completo, compacto, area);
    EXPECT_FALSE(parada.programa.has_value());
  }
}

}  // namespace
