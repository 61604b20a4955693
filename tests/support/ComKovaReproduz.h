// Running KovaReproduz, and the programs it replays, from outside as a CI
// job does: the helpers the tests through KovaReproduz share.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Gravacao.h"
#include "Gravacoes.h"
#include "Processo.h"
#include "Reproducao.h"

namespace teste {

// The recording's text: a header and the lines.
inline std::string TextoDaGravacao(const std::vector<kova::formato::Registro>& registros) {
  std::string texto = kova::formato::LinhaDoCabecalho({}) + "\r\n";
  kova::formato::AcrescentaLinhas(registros, texto);
  return texto;
}

// An environment variable of this process, set while the object lives (the
// programs it starts inherit it).
class Variavel {
 public:
  Variavel(const wchar_t* nome, const std::wstring& valor) : nome_(nome) {
    SetEnvironmentVariableW(nome, valor.c_str());
  }
  ~Variavel() { SetEnvironmentVariableW(nome_, nullptr); }
  Variavel(const Variavel&) = delete;
  Variavel& operator=(const Variavel&) = delete;

 private:
  const wchar_t* nome_;
};

// A folder of its own holding the recorder as LUMQSB32.DLL, our virtual
// terminal as LUMQSB32.original.dll (both from the build's gravador folder)
// and a program of the tests' folder beside them (the console example
// unless another is named).
class PastaDoGravador {
 public:
  explicit PastaDoGravador(const wchar_t* programa = L"ExemploConsole.exe")
      : pasta_(ArquivoTemporario(L"kova-reproduz-gravador", L".kova") + L"\\") {
    std::filesystem::create_directories(std::filesystem::path(pasta_));
    const std::wstring gravador = PastaDosTestes() + L"gravador\\";
    for (const auto& [de, para] : {std::pair{gravador + L"LUMQSB32.DLL", L"LUMQSB32.DLL"},
                                   std::pair{gravador + L"LUMQSB32.original.dll", L"LUMQSB32.original.dll"},
                                   std::pair{PastaDosTestes() + programa, programa}})
      EXPECT_TRUE(CopyFileW(de.c_str(), (pasta_ + para).c_str(), FALSE)) << std::filesystem::path(de).string();
  }
  ~PastaDoGravador() {
    std::error_code erro;
    std::filesystem::remove_all(std::filesystem::path(pasta_), erro);
  }
  PastaDoGravador(const PastaDoGravador&) = delete;
  PastaDoGravador& operator=(const PastaDoGravador&) = delete;

  std::wstring operator/(const wchar_t* nome) const { return pasta_ + nome; }

 private:
  std::wstring pasta_;
};

// A program's session through the recorder: the virtual terminal behind it
// replays a written session (`roteiro`) at its recorded pace, which gives
// the program the terminals' bytes; the recorder writes what came.
inline std::string GravaPeloGravador(const PastaDoGravador& pasta, const std::string& roteiroGravado,
                                     const wchar_t* programa, const std::wstring& argumentos, bool oculta = false) {
  const std::wstring roteiro = pasta / L"roteiro.kova";
  std::ofstream(std::filesystem::path(roteiro), std::ios::binary) << roteiroGravado;
  const Variavel reproduz(L"KOVASIM_REPRODUZ", roteiro);
  const Variavel relatorio(L"KOVASIM_RELATORIO", pasta / L"roteiro.relatorio");
  const Variavel arquivo(L"KOVAGRAVA_ARQUIVO", pasta / L"gravacao.kova");
  const Variavel avisos(L"KOVAGRAVA_AVISOS", pasta / L"avisos.txt");
  const Variavel ocultaVariavel(L"KOVAGRAVA_OCULTA", oculta ? L"1" : L"");
  Processo exemplo(pasta / programa, argumentos, pasta / L"exemplo.txt");
  EXPECT_TRUE(exemplo.Iniciou());
  EXPECT_EQ(exemplo.CodigoDeSaida(), 0u) << LeArquivo(pasta / L"exemplo.txt");
  EXPECT_EQ(LeArquivo(pasta / L"avisos.txt"), "");
  EXPECT_EQ(LeArquivo(pasta / L"roteiro.relatorio").rfind(kova::Reproducao::kSemDesvios, 0), 0u)
      << LeArquivo(pasta / L"roteiro.relatorio");
  return LeArquivo(pasta / L"gravacao.kova");
}

// KovaReproduz run on a recording written for the test (in the job
// `trabalho`, when given, from before it runs): its exit code and what it
// wrote on its standard output.
struct Resultado {
  DWORD codigo;
  std::string saida;
};

inline Resultado ReproduzPrograma(const std::vector<kova::formato::Registro>& registros, const std::wstring& opcoes,
                                  const std::wstring& programaEArgumentos, HANDLE trabalho = nullptr) {
  const std::wstring gravacao = ArquivoTemporario(L"kova-reproduz-programa", L".kova");
  const std::wstring saida = ArquivoTemporario(L"kova-reproduz-programa", L".saida");
  std::ofstream(std::filesystem::path(gravacao), std::ios::binary) << TextoDaGravacao(registros);
  Resultado resultado{STILL_ACTIVE, {}};
  {
    Processo reproduz(PastaDosTestes() + L"KovaReproduz.exe", opcoes + L" \"" + gravacao + L"\" " + programaEArgumentos,
                      saida, L"", trabalho);
    EXPECT_TRUE(reproduz.Iniciou());
    resultado.codigo = reproduz.CodigoDeSaida();
  }
  resultado.saida = LeArquivo(saida);
  DeleteFileW(gravacao.c_str());
  DeleteFileW(saida.c_str());
  return resultado;
}

// A program KovaReproduz runs on a recording, and what KovaReproduz gives:
// its exit code, texts in its standard output, and the program's exit code
// as the output's last line tells it.
struct ProgramaReproduzido {
  const char* nome;
  std::vector<kova::formato::Registro> registros;
  std::wstring opcoes;
  std::wstring programa;
  DWORD codigo;
  std::vector<std::string> naSaida;
  std::string ultimaLinha;
};

// KovaReproduz run on the case (in the job `trabalho`, when given), and what
// it gave checked.
inline void ConfereReproducao(const ProgramaReproduzido& caso, HANDLE trabalho = nullptr) {
  const Resultado resultado = ReproduzPrograma(caso.registros, caso.opcoes, caso.programa, trabalho);
  EXPECT_EQ(resultado.codigo, caso.codigo) << resultado.saida;
  for (const std::string& trecho : caso.naSaida)
    EXPECT_NE(resultado.saida.find(trecho), std::string::npos) << trecho << "\n" << resultado.saida;
  EXPECT_TRUE(resultado.saida.ends_with("\r\nSa\xED" "da do programa: " + caso.ultimaLinha + "\r\n"))
      << resultado.saida;
}

// A program of the tests' folder, quoted for a command line.
inline std::wstring Programa(const wchar_t* nome) { return L"\"" + PastaDosTestes() + nome + L"\""; }

}  // namespace teste
