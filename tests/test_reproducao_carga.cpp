// Loading a recording for a replay when memory runs out: every allocation of
// the loading may fail, and each failure is a reason told once, never an
// exception and never a loading tried again at the next call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <variant>

#include "CargaDaReproducao.h"
#include "CargaUnica.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "Rede.h"

namespace {

// The seam: when armed, the n-th allocation of this process from then on
// fails as operator new fails when memory is gone.
long falhaEm = 0;  // 0: none

void Arma(long enesima) { falhaEm = enesima; }
void Desarma() { falhaEm = 0; }

}  // namespace

void* operator new(std::size_t tamanho) {
  if (falhaEm > 0 && --falhaEm == 0) throw std::bad_alloc();
  if (void* memoria = std::malloc(tamanho != 0 ? tamanho : 1)) return memoria;
  throw std::bad_alloc();
}
void operator delete(void* memoria) noexcept { std::free(memoria); }
void operator delete(void* memoria, std::size_t) noexcept { std::free(memoria); }

namespace {

using kova::CargaUnica;
using kova::CarregaReproducao;
using kova::Rede;
using teste::Linha;

// Opening, a greeting the terminal refused (0), keys; enough lines that the
// loading allocates at many places.
std::string Sessao() {
  std::string texto = kova::formato::LinhaDoCabecalho({}) + "\r\n";
  texto += kova::formato::LinhaDoRegistro(Linha(1, KovaSim_IniciaComunicacao, {}, 1)) + "\r\n";
  texto += kova::formato::LinhaDoRegistro(Linha(2, KovaSim_EscreveDisplay, {0}, 0, "Ol\xE1")) + "\r\n";
  for (int i = 0; i < 20; ++i)
    texto += kova::formato::LinhaDoRegistro(Linha(10.0 + i, KovaSim_LerBuffer, {0}, '0' + i % 10)) + "\r\n";
  return texto;
}

TEST(CargaDaReproducao, MemoryRunningOutAtAnyAllocationWhileLoadingIsAReasonNotAnException) {
  const std::string sessao = Sessao();
  long falhas = 0;
  for (long enesima = 1;; ++enesima) {
    SCOPED_TRACE("allocation " + std::to_string(enesima));
    Arma(enesima);
    std::variant<std::unique_ptr<kova::Reproducao>, kova::formato::ErroDeLeitura> carregada;
    bool lancou = false;
    try {
      carregada = CarregaReproducao(sessao, {});
    } catch (...) {
      lancou = true;
    }
    const bool falhou = falhaEm == 0;
    Desarma();
    ASSERT_FALSE(lancou);
    if (!falhou) {
      ASSERT_TRUE(std::holds_alternative<std::unique_ptr<kova::Reproducao>>(carregada));
      break;
    }
    // A sort that finds no room for its buffer sorts in place.
    if (std::holds_alternative<std::unique_ptr<kova::Reproducao>>(carregada)) continue;
    ++falhas;
    const auto& erro = std::get<kova::formato::ErroDeLeitura>(carregada);
    EXPECT_EQ(erro.linha, 0u);
    EXPECT_EQ(erro.mensagem, kova::kMemoriaInsuficiente);
  }
  EXPECT_GT(falhas, 20) << "the loading allocates for its lines and its indexes";
}

// The replay the environment names, loaded as the library loads it at the
// first call: what went wrong is told at that call only, the loading never
// runs again, and the simulation answers every call.
TEST(CargaDaReproducao, AFailedLoadIsToldOnceAndTheSimulationAnswersFromThenOn) {
  struct Caso {
    const char* nome;
    long falhaEm;          // the allocation that fails, counted from the loading's start; 0 none
    bool falhaNoAviso;     // the allocation fails while the loading makes the text it tells
    const wchar_t* aviso;  // told at the first call
    bool reproduz;
  };
  const Caso casos[] = {
      {"memory runs out while parsing", 1, false, L"falhou", false},
      {"memory runs out while telling why", 0, true, L"Mem\u00f3ria insuficiente para carregar a grava\u00e7\u00e3o.", false},
      {"loaded", 0, false, L"", true},
  };
  const std::string sessao = Sessao();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::uint32_t agora = 0;
    Rede rede{[&agora] { return agora; }};
    CargaUnica carga;
    int vezes = 0;
    const auto carrega = [&]() -> std::wstring {
      ++vezes;
      Arma(caso.falhaEm);
      auto carregada = CarregaReproducao(sessao, {});
      Desarma();
      if (std::holds_alternative<kova::formato::ErroDeLeitura>(carregada)) return L"falhou";
      if (caso.falhaNoAviso) {
        Arma(1);
        std::wstring aviso(100, L'x');
        Desarma();
        return aviso;
      }
      kova::reproducao::Reproduz(rede, std::move(std::get<std::unique_ptr<kova::Reproducao>>(carregada)));
      return {};
    };
    EXPECT_EQ(carga.Carrega(carrega), caso.aviso);
    Desarma();
    for (int chamada = 0; chamada < 3; ++chamada) EXPECT_EQ(carga.Carrega(carrega), L"");
    EXPECT_EQ(vezes, 1) << "loaded at the first call only";
    EXPECT_EQ(kova::reproducao::EmCurso(rede) != nullptr, caso.reproduz);
    rede.IniciaComunicacao();
    EXPECT_EQ(rede.EscreveDisplay(0, "Ol\xE1"), caso.reproduz ? 0 : 1) << "the recorded answer, or the simulation's";
  }
}

}  // namespace
