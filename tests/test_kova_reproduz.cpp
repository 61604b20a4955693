// KovaReproduz.exe from outside, as a shop's CI calls it: the console example
// run against recordings of its session beside our virtual terminal; the exit
// code says whether it matched (0), strayed (1), or could not be replayed (2).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Gravacao.h"
#include "KovaSim.h"
#include "Processo.h"

namespace {

namespace formato = kova::formato;

std::wstring Temporaria(const std::wstring& nome) {
  wchar_t pasta[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, pasta);
  return pasta + nome + L"-" + std::to_wstring(GetCurrentProcessId()) + L".kova";
}

formato::Registro Linha(double ms, int funcao, std::vector<int> argumentos, int resultado, const char* texto = nullptr) {
  formato::Registro registro;
  registro.milissegundos = ms;
  registro.funcao = funcao;
  registro.argumentos = std::move(argumentos);
  registro.temTexto = texto != nullptr;
  if (texto != nullptr) registro.texto = texto;
  registro.resultado = resultado;
  return registro;
}

// The console example's session: the key "1" and ENTER, then the code "7"
// from the reader, a few tens of milliseconds apart.
std::string Sessao(const char* saudacao) {
  const std::vector<formato::Registro> registros = {
      Linha(1, KovaSim_IniciaComunicacao, {}, 1),      Linha(2, KovaSim_SelecionaProtocolo, {0}, 1),
      Linha(3, KovaSim_LimpaDisplay, {0}, 1),          Linha(4, KovaSim_EscreveDisplay, {0}, 1, saudacao),
      Linha(5, KovaSim_PosicionaCursor, {0, 2, 0}, 1), Linha(25, KovaSim_LerBuffer, {0}, '1'),
      Linha(26, KovaSim_EscreveDisplay, {0}, 1, "1"),  Linha(46, KovaSim_LerBuffer, {0}, '\r'),
      Linha(47, KovaSim_LeituraCodigoBarras, {0}, 1),  Linha(67, KovaSim_LerBuffer, {0}, 2),
      Linha(68, KovaSim_LerBuffer, {0}, '7'),          Linha(69, KovaSim_LerBuffer, {0}, 3),
      Linha(70, KovaSim_FechaComunicacao, {}, 1),
  };
  std::string texto = formato::LinhaDoCabecalho({}) + "\r\n";
  for (const formato::Registro& registro : registros) texto += formato::LinhaDoRegistro(registro) + "\r\n";
  return texto;
}
constexpr char kSaudacao[] = "Ol\xE1! Tecle e confirme com ENTER.";

DWORD Reproduz(const std::string& gravacao, const std::wstring& argumentos) {
  const std::wstring arquivo = Temporaria(L"kova-reproduz");
  std::ofstream(std::filesystem::path(arquivo), std::ios::binary) << gravacao;
  teste::Processo processo(teste::PastaDosTestes() + L"KovaReproduz.exe",
                           argumentos + L" \"" + arquivo + L"\" \"" + teste::PastaDosTestes() + L"ExemploConsole.exe\"");
  EXPECT_TRUE(processo.Iniciou());
  const DWORD codigo = processo.CodigoDeSaida();
  DeleteFileW(arquivo.c_str());
  return codigo;
}

TEST(KovaReproduz, TheExitCodeSaysWhetherTheProgramMatchedTheRecording) {
  struct Caso {
    const char* nome;
    std::string gravacao;
    std::wstring argumentos;
    DWORD codigo;
  };
  std::string cortada = Sessao(kSaudacao);
  cortada.resize(cortada.size() - 20);
  std::string nova = Sessao(kSaudacao);
  nova.replace(nova.find("\t1\t"), 3, "\t2\t");
  const Caso casos[] = {
      {"at recorded speed", Sessao(kSaudacao), L"", 0},
      {"at once", Sessao(kSaudacao), L"--velocidade imediata", 0},
      {"another greeting recorded", Sessao("Bom dia!"), L"--velocidade imediata", 1},
      {"a line cut short", cortada, L"", 2},
      {"a newer version", nova, L"", 2},
      {"a speed that is no number", Sessao(kSaudacao), L"--velocidade depressa", 2},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(Reproduz(caso.gravacao, caso.argumentos), caso.codigo);
  }
}

}  // namespace
