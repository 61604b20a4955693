// Fuzz target: a script's text, as the virtual terminal reads it from the
// environment, the panel or the control API; and, when it is read, the
// script run against the program's calls on a fake clock, its expectations
// checked and its report read back. Whatever the text: a script or a
// refusal with its place, never a crash, a hang or an exception thrown out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "ExecucaoDoRoteiro.h"
#include "Rede.h"
#include "RelatorioDoRoteiro.h"
#include "Roteiro.h"

namespace {

using namespace kova;

// What a program does in a sale, twice over two terminals: every function,
// the clock moving between calls.
void Chamadas(Rede& rede, double& agora) {
  rede.IniciaComunicacao();
  rede.SelecionaProtocolo(1);
  for (int volta = 0; volta < 2; ++volta) {
    for (int terminal = 0; terminal < 2; ++terminal) {
      rede.LimpaDisplay(terminal);
      rede.EscreveDisplay(terminal, "Senha:");
      rede.PosicionaCursor(terminal, 2, 0);
      for (int i = 0; i < 8 && rede.LerBuffer(terminal) != 0; ++i) agora += 5;
      rede.LeituraCodigoBarras(terminal);
      for (int i = 0; i < 8 && rede.LerBuffer(terminal) != 0; ++i) agora += 5;
      rede.EnviaSerial(terminal, 'A', 'S');
      rede.EnviaSerial(terminal, 0x0D, 'R');
      rede.VersaoFirmware(terminal);
      rede.ComandoGenerico(terminal, 3);
      rede.EscreveDisplay(terminal, "Aprovada");
      agora += 250;
    }
    agora += 60'000;
  }
  rede.FechaComunicacao();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  auto lido = roteiro::LeRoteiro(texto);
  if (const auto* erro = std::get_if<roteiro::ErroDoRoteiro>(&lido)) {
    (void)roteiro::TextoDoErro(*erro);
    return 0;
  }
  double agora = 0;
  Rede rede([&] { return agora; });
  auto execucao = std::make_unique<roteiro::ExecucaoDoRoteiro>(std::move(std::get<roteiro::Roteiro>(lido)), rede, 0);
  const roteiro::ExecucaoDoRoteiro& emCurso = *execucao;
  rede.PoeAtendente(std::move(execucao));
  Chamadas(rede, agora);
  const std::string relatorio = roteiro::Relatorio(emCurso, "fuzz.json");
  (void)roteiro::ExpectativasDoRelatorio(relatorio);
  rede.EncerraAtendente();
  return 0;
}
