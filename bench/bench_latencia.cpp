// How long the window keeps a message waiting while the keyboard/CCD reading
// drains a terminal that never goes quiet, at several costs per library call:
// another thread sends the window a message every 50 ms for 3 s and times the
// round trip. Each cost is run with the tick's time budget and without it
// (the unbounded drain: only the byte bound ends a tick), and the bytes that
// reached the log per second are compared.
//   bench_latencia [seconds per run]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "Clock.h"
#include "SimControl.h"
#include "pasPrincipal.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr int kTerminal = 0;
constexpr auto kPeriodo = std::chrono::milliseconds(50);
constexpr UINT kFim = WM_APP + 1;  // the sending thread is done
constexpr double kMaximoAlvoMs = 100;
constexpr double kMedianaAlvoMs = 30;
constexpr double kVazaoAlvo = 0.8;  // of the unbounded drain's bytes per second
double segundosPorRodada = 3;

struct Medida {
  double maximoMs;
  double medianaMs;
  double bytesPorSegundo;
};

double Mediana(std::vector<double> valores) {
  std::sort(valores.begin(), valores.end());
  const std::size_t meio = valores.size() / 2;
  return valores.size() % 2 ? valores[meio] : (valores[meio - 1] + valores[meio]) / 2;
}

// One run: the reading on, the program's own message loop turning, while
// another thread sends WM_NULL to the window every period.
Medida Roda(TfrmPrincipal& form, bool comOrcamento) {
  // Without the budget: a clock that never moves, so no tick ever spends it.
  vcl::DefineRelogioMonotonico(comOrcamento ? std::function<std::int64_t()>() : [] { return std::int64_t{0}; });
  form.mmoMensagem->Clear();
  sim::LimpaChamadas();
  form.btnLerTeclado->Click();  // on

  const DWORD principal = GetCurrentThreadId();
  const HWND janela = form.Handle();
  std::vector<double> voltas;
  const auto inicio = Relogio::now();
  std::thread remetente([&] {
    auto proxima = inicio;
    while (Relogio::now() - inicio < std::chrono::duration<double>(segundosPorRodada)) {
      std::this_thread::sleep_until(proxima);
      const auto envio = Relogio::now();
      SendMessageW(janela, WM_NULL, 0, 0);
      voltas.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - envio).count());
      proxima += kPeriodo;
      while (proxima < Relogio::now()) proxima += kPeriodo;
    }
    PostThreadMessageW(principal, kFim, 0, 0);
  });
  MSG mensagem;
  while (GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    if (mensagem.hwnd == nullptr && mensagem.message == kFim) break;
    vcl::Application->ProcessaMensagem(mensagem);
  }
  const double decorridos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  remetente.join();
  form.btnLerTeclado->Click();  // off
  const auto bytes = static_cast<double>(form.mmoMensagem->Text().size());
  return Medida{*std::max_element(voltas.begin(), voltas.end()), Mediana(voltas), bytes / decorridos};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) segundosPorRodada = std::atof(argv[1]);
  vcl::Application->Initialize();
  vcl::Application->CreateForm(frmPrincipal);
  TfrmPrincipal& form = *frmPrincipal;
  form.Show();
  form.btnIniciaComunicacao->Click();
  sim::DefineRuido(kTerminal, 'x');

  std::printf("window round trip while the keyboard/CCD reading drains a line that never goes quiet\n");
  std::printf("(a message from another thread every 50 ms for %.0f s; targets: max < %.0f ms, median < %.0f ms,\n"
              " at least %.0f%% of the unbounded drain's bytes/s)\n",
              segundosPorRodada, kMaximoAlvoMs, kMedianaAlvoMs, kVazaoAlvo * 100);
  std::printf("%8s | %9s %9s %9s | %9s %9s %9s | %6s %s\n", "ms/call", "max ms", "median", "bytes/s", "max ms",
              "median", "bytes/s", "ratio", "");
  std::printf("%8s | %29s | %29s |\n", "", "with the tick's time budget", "unbounded drain");
  bool dentro = true;
  for (int custoUs : {0, 250, 1000, 2000}) {
    sim::DefineCustoChamada(custoUs);
    const Medida limitada = Roda(form, true);
    const Medida livre = Roda(form, false);
    const double razao = limitada.bytesPorSegundo / livre.bytesPorSegundo;
    const bool ok =
        limitada.maximoMs < kMaximoAlvoMs && limitada.medianaMs < kMedianaAlvoMs && razao >= kVazaoAlvo;
    dentro = dentro && ok;
    std::printf("%8.2f | %9.1f %9.1f %9.0f | %9.1f %9.1f %9.0f | %5.0f%% %s\n", custoUs / 1000.0, limitada.maximoMs,
                limitada.medianaMs, limitada.bytesPorSegundo, livre.maximoMs, livre.medianaMs, livre.bytesPorSegundo,
                razao * 100, ok ? "ok" : "MISSED");
    std::fflush(stdout);
  }

  // The other handlers that call the library hold the window for as long as
  // their calls take; "Enviar" makes one call per byte of its text, plus two.
  sim::DefineRuido(kTerminal, 0);
  sim::DefineCustoChamada(2000);
  std::printf("\nat 2 ms a call, how long each handler holds the window:\n");
  const auto cronometra = [](const char* nome, const std::function<void()>& acao) {
    const auto inicio = Relogio::now();
    acao();
    std::printf("  %-44s %8.1f ms\n", nome, std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count());
  };
  cronometra("\"Enviar\", the design's text (18 bytes)", [&] { form.btnEnviar->Click(); });
  const std::wstring longo(1000, L'a');
  SetWindowTextW(form.txtTexto->Handle(), longo.c_str());
  cronometra("\"Enviar\", 1,000 bytes", [&] { form.btnEnviar->Click(); });
  cronometra("\"Iniciar Comunicação\"", [&] { form.btnIniciaComunicacao->Click(); });
  cronometra("\"Posicionar\"", [&] { form.btnPosicionaCursor->Click(); });
  cronometra("\"Escrever Display\"", [&] { form.btnEscreveDisplay->Click(); });
  cronometra("a tick of the data query", [&] {
    form.btnStatus->Click();
    form.Timer1->Tick();
  });
  form.Timer1->SetEnabled(false);
  sim::DefineCustoChamada(0);
  vcl::Application->DestroyForms();
  return dentro ? 0 : 1;
}
