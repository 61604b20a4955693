// "Abrir roteiro…" on a panel of its own thread, driven as an operator would:
// the script chosen in the Open dialog answers the program's calls, the
// panel's line follows its state and the rules that fired, "Encerrar" ends
// it, and a damaged script is named in a box while nothing changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ControlesPainel.h"
#include "Dialogos.h"
#include "Gravacoes.h"
#include "LUMQSB32.h"
#include "Mensagens.h"
#include "Painel.h"
#include "SimControl.h"
#include "Texto1252.h"
#include "TextoJanela.h"

namespace {

namespace painel = kova::painel;

// The password typed once the program asks for it, then a code once the
// reader is armed after it.
constexpr char kSenha[] = R"({"versao": 1, "nome": "senha",
  "regras": [
    {"nome": "senha", "quando": {"funcao": "EscreveDisplay", "terminal": 0, "prefixo": "Senha"},
     "faz": [{"tipo": "teclas", "texto": "12"}], "vaiPara": "digitada"},
    {"nome": "leitor", "quando": {"funcao": "LeituraCodigoBarras", "estado": "digitada"},
     "faz": [{"tipo": "leitura", "codigo": "42"}]}
  ],
  "espera": [{"tipo": "chamadas", "funcao": "LeituraCodigoBarras", "vezes": 1}]})";

// A file of this test process holding `texto`.
std::wstring Arquivo(const std::wstring& nome, const std::string& texto) {
  const std::wstring caminho = teste::ArquivoTemporario(nome, L".json");
  std::ofstream(std::filesystem::path(caminho), std::ios::binary) << texto;
  return caminho;
}

std::wstring NomeDoArquivo(const std::wstring& caminho) { return caminho.substr(caminho.rfind(L'\\') + 1); }

// The report's count of calls that strayed, as the panel shows it.
std::wstring DesviadasDoRelatorio() {
  const std::string relatorio = sim::RelatorioRoteiro();
  const std::string marca = "desviadas: ";
  const std::size_t onde = relatorio.find(marca);
  if (onde == std::string::npos) return L"(sem relatório)";
  return win::ParaJanela(relatorio.substr(onde + marca.size(), relatorio.find('\r', onde) - onde - marca.size()));
}

class PainelComRoteiro : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reinicia();
    sim::FechaPainel();
    fora_ = teste::PainelDeFora(teste::PainelNaThreadPropria());
    ASSERT_NE(fora_.Janela(), nullptr);
    ASSERT_NE(fora_.Thread(), GetCurrentThreadId());
  }
  void TearDown() override {
    sim::DefineCustoChamada(0);
    sim::Reinicia();
    SetEnvironmentVariableW(painel::kVariavelAmbiente, nullptr);
    sim::FechaPainel();
    ProcessaMensagens();
  }

  void Clica(int id) const { fora_.Clica(id); }
  void Espera() const { fora_.Espera(); }
  // The script's line, once the panel has looked at the model.
  std::wstring Linha() const { return fora_.Texto(painel::kEstadoRoteiro); }
  // Presses "Abrir roteiro…" and names `caminho` in the Open dialog; the
  // dialog, left open when the panel did not close it.
  HWND Escolhe(const std::wstring& caminho) const { return fora_.Escolhe(painel::kAbrirRoteiro, caminho); }
  void Abre(const std::wstring& caminho) const {
    const HWND dialogo = Escolhe(caminho);
    ASSERT_NE(dialogo, nullptr) << "no Open dialog";
    teste::EsperaFechar(dialogo);
    Espera();
  }
  // The box that came up over the panel after `dialogo`, its text; the box
  // closed.
  std::wstring TextoDaCaixa(HWND dialogo) const {
    const HWND caixa = fora_.Caixa(dialogo);
    if (caixa == nullptr) return L"(nenhuma caixa)";
    const std::wstring texto = teste::TextoDaCaixa(caixa);
    fora_.FechaCaixa(caixa);
    return texto;
  }

  teste::PainelDeFora fora_{nullptr};
};

TEST_F(PainelComRoteiro, TheScriptChosenAnswersTheProgramAndItsLineFollowsItUntilEncerrar) {
  const std::wstring caminho = Arquivo(L"kova-painel-roteiro", kSenha);
  const std::wstring nome = NomeDoArquivo(caminho);
  EXPECT_EQ(Linha(), L"Roteiro: nenhum");
  Abre(caminho);
  EXPECT_EQ(sim::EstadoRoteiro(), "inicio");
  EXPECT_EQ(Linha(), L"Roteiro: " + nome + L" · estado inicio · regras: senha 0x, leitor 0x · desviadas 0");

  // The program asks for the password: the script types it and moves on.
  EXPECT_EQ(Lumarq_KOVA_IniciaComunicacao(), 1);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Senha:"), 1);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), '1');
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), '2');
  EXPECT_EQ(Linha(), L"Roteiro: " + nome + L" · estado digitada · regras: senha 1x, leitor 0x · desviadas " +
                         DesviadasDoRelatorio());
  // A second prompt finds the rule spent: the line counts it once still.
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Senha:"), 1);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0);
  EXPECT_EQ(Lumarq_KOVA_LeituraCodigoBarras(0), 1);
  std::string lidos;
  for (int byte; (byte = Lumarq_KOVA_LerBuffer(0)) != 0;) lidos += static_cast<char>(byte);
  EXPECT_EQ(lidos, "\x02" "42\x03");
  EXPECT_EQ(Linha(), L"Roteiro: " + nome + L" · estado digitada · regras: senha 1x, leitor 1x · desviadas " +
                         DesviadasDoRelatorio());
  EXPECT_NE(DesviadasDoRelatorio(), L"0") << "IniciaComunicacao and the reads follow no rule";

  // "Encerrar" ends the script, its report kept; the simulation answers alone.
  Clica(painel::kEncerrar);
  Espera();
  EXPECT_EQ(Linha(), L"Roteiro: nenhum");
  EXPECT_EQ(sim::EstadoRoteiro(), "");
  EXPECT_EQ(sim::RelatorioRoteiro().rfind("Roteiro cumprido: " + win::DaJanela(nome), 0), 0u) << sim::RelatorioRoteiro();
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Senha:"), 1);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 0);
  DeleteFileW(caminho.c_str());
}

// A damaged script gives a box that names the file, where the fault lies
// and why, as KovaSim_Roteiro tells it; the script in progress goes on as it
// was, its line unchanged.
TEST_F(PainelComRoteiro, ADamagedScriptIsNamedInABoxWithWhereAndWhyAndNothingChanges) {
  struct Caso {
    const char* nome;
    const char* texto;
    const char* onde;  // what the box tells of the place
  };
  const Caso casos[] = {
      {"sintaxe", "{\"versao\": 1,\n \"regras\": [}", ", linha 2, coluna "},
      {"campo", R"({"versao": 1, "regras": [{"quando": {"funcao": "LerBuffer"}, "faz": [{"tipo": "voa"}]}]})",
       "regras[0].faz[0].tipo"},
  };
  const std::wstring bom = Arquivo(L"kova-painel-roteiro-bom", kSenha);
  Abre(bom);
  EXPECT_EQ(Lumarq_KOVA_IniciaComunicacao(), 1);
  EXPECT_EQ(Lumarq_KOVA_EscreveDisplay(0, "Senha"), 1);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), '1');
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), '2');
  const std::wstring antes = Linha();
  ASSERT_NE(antes.find(L"estado digitada · regras: senha 1x"), std::wstring::npos) << antes;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::wstring danificado = Arquivo(L"kova-painel-roteiro-" + win::ParaJanela(caso.nome), caso.texto);
    // KovaSim_Roteiro refuses it too, and changes nothing either.
    std::string erro;
    EXPECT_FALSE(sim::Roteiro(win::DaJanela(danificado), erro));
    const HWND dialogo = Escolhe(danificado);
    ASSERT_NE(dialogo, nullptr) << "no Open dialog";
    const std::wstring caixa = TextoDaCaixa(dialogo);
    EXPECT_EQ(caixa.rfind(L"O roteiro não pode ser seguido; nada mudou.", 0), 0u) << caixa;
    EXPECT_NE(caixa.find(danificado), std::wstring::npos) << caixa;
    EXPECT_NE(caixa.find(win::ParaJanela(caso.onde)), std::wstring::npos) << caixa;
    EXPECT_NE(caixa.find(win::ParaJanela(erro).substr(win::ParaJanela(erro).find(L", ") + 2)), std::wstring::npos)
        << caixa << "\n" << win::ParaJanela(erro);
    EXPECT_EQ(Linha(), antes);
    EXPECT_EQ(sim::EstadoRoteiro(), "digitada");
    DeleteFileW(danificado.c_str());
  }
  // The script in progress still answers.
  EXPECT_EQ(Lumarq_KOVA_LeituraCodigoBarras(0), 1);
  EXPECT_EQ(Lumarq_KOVA_LerBuffer(0), 2);
  DeleteFileW(bom.c_str());
}

}  // namespace
