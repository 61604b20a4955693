// "Abrir gravação…" on a panel of its own thread: the recording chosen
// replays, its place and its first divergence shown, or a box names what is
// wrong; the file read while a call of the program holds the model's lock.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <variant>

#include "ArquivoInteiro.h"
#include "ControlesPainel.h"
#include "Dialogos.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "LUMQSB32.h"
#include "PainelDoTeste.h"
#include "SimControl.h"
#include "TextoJanela.h"
#include "Utf8.h"

namespace {

namespace painel = kova::painel;
using teste::EscolheNoDialogo;
using teste::Linha;
using teste::PainelPedidoNoAmbiente;

// A recording of a short session, and the same with its fourth line cut.
std::string GravacaoCurta(bool cortada) {
  kova::formato::Registro registros[] = {Linha(1, KovaSim_IniciaComunicacao, {}, 1),
                                         Linha(2, KovaSim_EscreveDisplay, {0}, 1, "Ola"),
                                         Linha(3, KovaSim_LerBuffer, {0}, '5'), Linha(4, KovaSim_LimpaDisplay, {0}, 1)};
  for (kova::formato::Registro& registro : registros) registro.thread = 7;
  std::string texto = kova::formato::LinhaDoCabecalho(teste::Cabecalho()) + "\r\n";
  kova::formato::AcrescentaLinhas(registros, texto);
  if (cortada) texto.resize(texto.find("\tLerBuffer") + 5);
  return texto;
}

// "Abrir gravação…" on a panel of its own thread: the recording chosen in
// the Open dialog replays at the speed chosen beside it, the panel shows the
// replay's place and its first divergence, "Encerrar" ends it. A damaged
// recording gives a box with its line and what is wrong there, and the
// replay in progress goes on as it was.
TEST_F(PainelPedidoNoAmbiente, AbrirGravacaoReplaysItAndShowsItsPlaceOrNamesWhatIsWrong) {
  const HWND janela = teste::PainelNaThreadPropria();
  ASSERT_NE(janela, nullptr);
  const teste::PainelDeFora fora(janela);
  ASSERT_NE(fora.Thread(), GetCurrentThreadId());
  const std::wstring boa = teste::ArquivoTemporario(L"kova-gravacao");
  const std::wstring cortada = teste::ArquivoTemporario(L"kova-cortada");
  ASSERT_TRUE(win::EscreveArquivoInteiro(boa, GravacaoCurta(false)));
  ASSERT_TRUE(win::EscreveArquivoInteiro(cortada, GravacaoCurta(true)));
  EXPECT_EQ(fora.Texto(painel::kEstadoReproducao), L"Reprodução: nenhuma gravação");

  // At once: the byte comes at the first read after its anchor.
  const HWND ritmo = GetDlgItem(janela, painel::kRitmo);
  ASSERT_EQ(SendMessageW(ritmo, CB_GETCOUNT, 0, 0), 4);
  SendMessageW(ritmo, CB_SETCURSEL, 3, 0);
  EXPECT_EQ(win::TextoDaJanela(ritmo), L"imediata");
  const HWND aberto = fora.Escolhe(painel::kAbrir, boa);
  ASSERT_NE(aberto, nullptr);
  teste::EsperaFechar(aberto);
  fora.Espera();
  EXPECT_EQ(fora.Texto(painel::kEstadoReproducao),
            L"Reprodução: linha 0 de 5 · conferidas 0 · desviadas 0 · não usadas 0");
  EXPECT_EQ(Lumarq_KOVA_IniciaComunicacao(), 1);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Ola"), 1);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), '5');
  EXPECT_EQ(fora.Texto(painel::kEstadoReproducao),
            L"Reprodução: linha 4 de 5 · conferidas 3 · desviadas 0 · não usadas 0");
  EXPECT_EQ(fora.Texto(painel::kDesvio), L"Sem desvios");

  // A damaged recording: a box with the line and the reason; the replay
  // goes on where it was.
  const auto lida = kova::formato::LeGravacao(GravacaoCurta(true));
  ASSERT_TRUE(std::holds_alternative<kova::formato::ErroDeLeitura>(lida));
  const auto& erro = std::get<kova::formato::ErroDeLeitura>(lida);
  const HWND dialogo = fora.Escolhe(painel::kAbrir, cortada);
  ASSERT_NE(dialogo, nullptr);
  const HWND caixa = fora.Caixa(dialogo);
  ASSERT_NE(caixa, nullptr) << "no box";
  const std::wstring aviso = teste::TextoDaCaixa(caixa);
  EXPECT_NE(aviso.find(cortada), std::wstring::npos) << aviso;
  EXPECT_NE(aviso.find(L", linha " + std::to_wstring(erro.linha) + L": " + win::DeUtf8(erro.mensagem)), std::wstring::npos)
      << aviso;
  fora.FechaCaixa(caixa);
  EXPECT_EQ(fora.Texto(painel::kEstadoReproducao),
            L"Reprodução: linha 4 de 5 · conferidas 3 · desviadas 0 · não usadas 0");

  // The program strays: another text on the display.
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Tchau"), 1);
  EXPECT_NE(fora.Texto(painel::kEstadoReproducao).find(L"desviadas 1"), std::wstring::npos);
  EXPECT_EQ(fora.Texto(painel::kDesvio).rfind(L"Primeiro desvio: ", 0), 0u) << fora.Texto(painel::kDesvio);
  EXPECT_NE(fora.Texto(painel::kDesvio).find(L"Tchau"), std::wstring::npos) << fora.Texto(painel::kDesvio);

  // A byte queued while the replay answers the reads waits in the
  // simulation's queue, and goes when "Encerrar" ends the replay.
  sim::EnfileiraBytes(0, "7");
  EXPECT_EQ(sim::Pendentes(0), 1);
  fora.Clica(painel::kEncerrar);
  fora.Espera();
  EXPECT_EQ(fora.Texto(painel::kEstadoReproducao), L"Reprodução: nenhuma gravação");
  EXPECT_EQ(fora.Texto(painel::kDesvio), L"");
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0) << "the byte queued while the replay ran";
  DeleteFileW(boa.c_str());
  DeleteFileW(cortada.c_str());
}

// "Abrir gravação…" and "Abrir roteiro…" read and parse the file without the
// model's lock: while a call of the program holds the lock for seconds (its
// cost), a damaged recording's or script's box comes up at once, and the
// panel's timer does not wait for the lock either.
TEST_F(PainelPedidoNoAmbiente, AbrirGravacaoReadsTheFileWhileACallOfTheProgramHoldsTheLock) {
  const HWND janela = teste::PainelNaThreadPropria();
  ASSERT_NE(janela, nullptr);
  const teste::PainelDeFora fora(janela);
  struct Caso {
    int botao;
    std::wstring arquivo;
    std::string texto;
  };
  const Caso casos[] = {
      {painel::kAbrir, teste::ArquivoTemporario(L"kova-cortada-trava"), GravacaoCurta(true)},
      {painel::kAbrirRoteiro, teste::ArquivoTemporario(L"kova-roteiro-trava", L".json"), "{\"versao\": 1,"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.botao);
    ASSERT_TRUE(win::EscreveArquivoInteiro(caso.arquivo, caso.texto));
    const HWND dialogo = fora.AbreDialogo(caso.botao);
    ASSERT_NE(dialogo, nullptr);

    constexpr int kCusto = 4'000'000;  // µs: the call holds the lock this long
    sim::DefineCustoChamada(kCusto);
    std::atomic<bool> dentro{false}, saiu{false};
    std::thread chamada([&] {
      dentro = true;
      Lumarq_KOVA_LerBuffer(0);
      saiu = true;
    });
    while (!dentro) MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);  // the call takes the lock meanwhile
    EscolheNoDialogo(dialogo, caso.arquivo);
    const HWND caixa = fora.Caixa(dialogo);
    const bool antesDoFim = !saiu;
    EXPECT_NE(caixa, nullptr) << "no box";
    EXPECT_TRUE(antesDoFim) << "the box waited for the program's call to let the lock go";
    if (caixa != nullptr) PostMessageW(caixa, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    chamada.join();
    sim::DefineCustoChamada(0);
    teste::EsperaFechar(caixa);
    DeleteFileW(caso.arquivo.c_str());
    ASSERT_NE(caixa, nullptr);
  }
}

}  // namespace
