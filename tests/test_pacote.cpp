// The release as an operator gets it: the program unpacked from the zip, in
// its terminal-virtual folder beside our LUMQSB32.DLL, opens and closes
// communication through its window and ends with exit code 0; its file
// properties carry the project's version. tests/pacote.sh makes and unpacks
// the zip and names the program in KOVA_PACOTE_PROGRAMA.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ControlesDeFora.h"
#include "Processo.h"
#include "TextoJanela.h"

using teste::Botao;
using teste::Pressiona;
using teste::Registro;
using teste::TextoDoControle;

namespace {

std::wstring ProgramaDoPacote() {
  wchar_t caminho[MAX_PATH] = {};
  GetEnvironmentVariableW(L"KOVA_PACOTE_PROGRAMA", caminho, MAX_PATH);
  return caminho;
}

std::wstring PastaDe(const std::wstring& arquivo) { return arquivo.substr(0, arquivo.rfind(L'\\') + 1); }

// The version resource of a file, and its values.
class Versao {
 public:
  explicit Versao(const std::wstring& arquivo) {
    DWORD nada = 0;
    dados_.resize(GetFileVersionInfoSizeW(arquivo.c_str(), &nada));
    if (dados_.empty() || !GetFileVersionInfoW(arquivo.c_str(), 0, static_cast<DWORD>(dados_.size()), dados_.data()))
      dados_.clear();
  }
  bool Existe() const { return !dados_.empty(); }
  const VS_FIXEDFILEINFO* Fixa() const { return static_cast<const VS_FIXEDFILEINFO*>(Valor(L"\\")); }
  // A text of the Portuguese (Brazil), Windows-1252 block.
  std::wstring Texto(const std::wstring& nome) const {
    const void* texto = Valor(L"\\StringFileInfo\\041604E4\\" + nome);
    return texto ? static_cast<const wchar_t*>(texto) : L"(ausente)";
  }
  std::vector<WORD> Traducao() const {
    UINT tamanho = 0;
    const void* valor = Valor(L"\\VarFileInfo\\Translation", &tamanho);
    if (!valor) return {};
    const auto* palavras = static_cast<const WORD*>(valor);
    return {palavras, palavras + tamanho / sizeof(WORD)};
  }

 private:
  const void* Valor(const std::wstring& caminho, UINT* tamanho = nullptr) const {
    if (dados_.empty()) return nullptr;
    void* valor = nullptr;
    UINT lido = 0;
    if (!VerQueryValueW(dados_.data(), caminho.c_str(), &valor, &lido)) return nullptr;
    if (tamanho) *tamanho = lido;
    return valor;
  }
  std::vector<unsigned char> dados_;
};

// Waits, while the process runs, until the log holds the text.
bool RegistroMostra(HWND janela, const std::wstring& texto) {
  for (DWORD passado = 0; passado < teste::kEsperaProcesso; passado += 50) {
    if (TextoDoControle(Registro(janela)).find(texto) != std::wstring::npos) return true;
    Sleep(50);
  }
  return false;
}

}  // namespace

TEST(Pacote, ProgramaDoTerminalVirtualAbreEFechaAComunicacaoESaiComZero) {
  const auto programa = ProgramaDoPacote();
  ASSERT_FALSE(programa.empty()) << "KOVA_PACOTE_PROGRAMA names the unpacked program";
  teste::Processo processo(programa);
  ASSERT_TRUE(processo.Iniciou());
  HWND janela = processo.EsperaJanela(L"TfrmPrincipal");
  ASSERT_NE(janela, nullptr);

  ASSERT_TRUE(Pressiona(Botao(janela, L"Iniciar Comunicação")));
  // Only an open communication answers the query: the reply in the log shows
  // that the program and the library beside it talk.
  ASSERT_TRUE(Pressiona(Botao(janela, L"Verificar Dados Terminal")));
  EXPECT_TRUE(RegistroMostra(janela, L"Firmware: ")) << TextoDoControle(Registro(janela));
  ASSERT_TRUE(Pressiona(Botao(janela, L"Encerrar Comunicação")));

  ASSERT_TRUE(Pressiona(Botao(janela, L"Sair")));
  EXPECT_EQ(processo.CodigoDeSaida(), 0u);
}

TEST(Pacote, ProgramaEBibliotecaTrazemAVersaoDoProjetoEmPortugues) {
  const auto programa = ProgramaDoPacote();
  ASSERT_FALSE(programa.empty());
  const struct {
    std::wstring arquivo;
    std::wstring nome;
    std::wstring descricao;
  } casos[] = {
      {programa, L"KovaBasico.exe", L"KOVA Básico — exemplo de uso do micro-terminal"},
      {PastaDe(programa) + L"LUMQSB32.DLL", L"LUMQSB32.DLL",
       L"Terminal virtual KOVA Básico — simulação, não é a biblioteca do fabricante"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Versao versao(caso.arquivo);
    ASSERT_TRUE(versao.Existe());
    const auto* fixa = versao.Fixa();
    ASSERT_NE(fixa, nullptr);
    EXPECT_EQ(fixa->dwFileVersionMS, static_cast<DWORD>(MAKELONG(KOVA_VERSAO_MENOR, KOVA_VERSAO_MAIOR)));
    EXPECT_EQ(fixa->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, KOVA_VERSAO_CORRECAO)));
    EXPECT_EQ(fixa->dwProductVersionMS, fixa->dwFileVersionMS);
    EXPECT_EQ(fixa->dwProductVersionLS, fixa->dwFileVersionLS);
    EXPECT_EQ(versao.Texto(L"FileVersion"), KOVA_VERSAO);
    EXPECT_EQ(versao.Texto(L"ProductVersion"), KOVA_VERSAO);
    EXPECT_EQ(versao.Texto(L"ProductName"), L"KOVA Básico");
    EXPECT_EQ(versao.Texto(L"FileDescription"), caso.descricao);
    EXPECT_EQ(versao.Texto(L"OriginalFilename"), caso.nome);
    EXPECT_EQ(versao.Traducao(), (std::vector<WORD>{0x0416, 1252}));
  }
}
