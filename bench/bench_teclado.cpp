// The keyboard/CCD reading against the virtual terminal: what 10,000 idle
// ticks and 10,000 echoed bytes cost with an empty log and with a log of
// 1 MiB. The cost of a tick must not grow with the log.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Application.h"
#include "SimControl.h"
#include "pasPrincipal.h"

namespace {

constexpr int kTerminal = 0;
int repeticoes = 10'000;  // a first argument changes it, for a quick look
constexpr std::size_t kLogGrande = 1024 * 1024;
constexpr double kRazaoMaxima = 1.5;
// The best of several runs, against noise from the shared cores: idle ticks
// take milliseconds, so they can afford more runs.
constexpr int kRodadas = 3;
constexpr int kRodadasOciosas = 30;

// What the terminal sends between two ticks: one keypad entry, digits closed
// by CR (the log gets no line break from it: CR alone ends no line).
constexpr char kEntrada[] = "123456789\r";
constexpr int kBytesPorEntrada = sizeof kEntrada - 1;

void ProcessaMensagens() {
  MSG mensagem;
  while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
    if (mensagem.message == WM_TIMER) continue;
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
}

std::string LogDeLinhas(std::size_t tamanho) {
  std::string log;
  log.reserve(tamanho + 80);
  for (int linha = 0; log.size() < tamanho; ++linha)
    log += "linha " + std::to_string(linha) + ": leitura do teclado do terminal KOVA Basico\r\n";
  log.resize(tamanho - 2);
  log += "\r\n";
  return log;
}

// The best of `rodadas` runs of `medida`, each from the same log.
template <typename F>
double Segundos(TfrmPrincipal& form, const std::string& log, int rodadas, F&& medida) {
  double melhor = 1e300;
  for (int rodada = 0; rodada < rodadas; ++rodada) {
    form.mmoMensagem->SetText(log);
    ProcessaMensagens();
    sim::LimpaChamadas();
    const auto inicio = std::chrono::steady_clock::now();
    medida();
    const std::chrono::duration<double> decorrido = std::chrono::steady_clock::now() - inicio;
    if (decorrido.count() < melhor) melhor = decorrido.count();
    ProcessaMensagens();  // paints left over, outside the measure
  }
  return melhor;
}

struct Medidas {
  double ociosos;
  double ecoados;
  double ecoadosPintados;  // each tick followed by the paint the message loop would do
};

Medidas Mede(TfrmPrincipal& form, const std::string& log) {
  const auto ecoa = [&](bool pinta) {
    for (int i = 0; i < repeticoes / kBytesPorEntrada; ++i) {
      sim::EnfileiraBytes(kTerminal, kEntrada);
      form.Timer1->Tick();
      if (pinta) ProcessaMensagens();
    }
  };
  Medidas medidas{};
  medidas.ociosos = Segundos(form, log, kRodadasOciosas, [&] {
    for (int i = 0; i < repeticoes; ++i) form.Timer1->Tick();
  });
  medidas.ecoados = Segundos(form, log, kRodadas, [&] { ecoa(false); });
  medidas.ecoadosPintados = Segundos(form, log, kRodadas, [&] { ecoa(true); });
  return medidas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) repeticoes = std::atoi(argv[1]);
  vcl::Application->Initialize();
  vcl::Application->CreateForm(frmPrincipal);
  TfrmPrincipal& form = *frmPrincipal;
  form.Show();
  ProcessaMensagens();
  form.btnIniciaComunicacao->Click();
  form.btnLerTeclado->Click();

  const Medidas vazio = Mede(form, {});
  const Medidas grande = Mede(form, LogDeLinhas(kLogGrande));
  const double razaoOciosos = grande.ociosos / vazio.ociosos;
  const double razaoEcoados = grande.ecoados / vazio.ecoados;
  const double razaoPintados = grande.ecoadosPintados / vazio.ecoadosPintados;

  std::printf("keyboard/CCD reading: %d idle ticks (best of %d); %d bytes echoed, %d a tick (best of %d)\n",
              repeticoes, kRodadasOciosas, repeticoes / kBytesPorEntrada * kBytesPorEntrada, kBytesPorEntrada,
              kRodadas);
  std::printf("%-22s %12s %12s %8s\n", "", "empty log", "1 MiB log", "ratio");
  std::printf("%-22s %10.1f ms %10.1f ms %8.2f\n", "idle ticks", vazio.ociosos * 1e3, grande.ociosos * 1e3,
              razaoOciosos);
  std::printf("%-22s %10.1f ms %10.1f ms %8.2f\n", "echoed bytes", vazio.ecoados * 1e3,
              grande.ecoados * 1e3, razaoEcoados);
  std::printf("%-22s %10.1f ms %10.1f ms %8.2f  (not bound by the limit)\n", "echoed bytes + paint",
              vazio.ecoadosPintados * 1e3, grande.ecoadosPintados * 1e3, razaoPintados);
  const bool dentro = razaoOciosos <= kRazaoMaxima && razaoEcoados <= kRazaoMaxima;
  std::printf("%s (limit %.1f)\n", dentro ? "within the limit" : "OVER THE LIMIT", kRazaoMaxima);

  form.btnLerTeclado->Click();
  vcl::Application->DestroyForms();
  return dentro ? 0 : 1;
}
