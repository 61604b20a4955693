// Eight hours of work in a few minutes: a fake clock and ticks delivered
// directly drive the real window against the virtual terminal through the
// keyboard/CCD reading (a key every few seconds, idle ticks between), 2,000
// data queries, 2,000 barcode/CMC-7 readings (ended by ETX, ESC or the
// reader's time-out, in turn), 2,000 display and cursor commands and 2,000
// sends, with "Limpar" now and then. Prints the process's private bytes,
// handles and GDI and USER objects at the start, every simulated hour and at
// the end, against the targets: the counts at the end as after the first
// hour, private bytes within 1 MiB of the first hour's once the log is empty.
//   bench_resistencia [simulated hours]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Application.h"
#include "Clock.h"
#include "SimControl.h"
#include "pasPrincipal.h"

namespace {

constexpr int kTerminal = 1;
constexpr int kOperacoesPorTipo = 2'000;  // over the eight hours
constexpr std::int64_t kMs = 1;
constexpr std::int64_t kHoraMs = 3'600'000 * kMs;
constexpr std::int64_t kTeclaACadaMs = 3'000;
constexpr int kLimparACada = 25;  // rounds
constexpr SIZE_T kMiB = 1024 * 1024;

vcl::TDateTime agora{13'400'000'000'000};

struct Recursos {
  SIZE_T privados;
  DWORD handles;
  DWORD gdi;
  DWORD user;
};

// Under Wine some counters read 0: PrivateUsage (PagefileUsage, the same
// commit charge, is filled), GetProcessHandleCount and GetGuiResources. So
// the handles are also counted by asking each possible handle value, and the
// windows of the thread, its USER objects that matter here, are counted.
DWORD HandlesValidos() {
  DWORD validos = 0;
  for (std::uintptr_t valor = 4; valor < 0x20000; valor += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(valor), &flags)) ++validos;
  }
  return validos;
}

DWORD JanelasDaThread() {
  DWORD janelas = 0;
  const auto conta = [](HWND janela, LPARAM dados) CALLBACK -> BOOL {
    ++*reinterpret_cast<DWORD*>(dados);
    EnumChildWindows(
        janela,
        [](HWND, LPARAM d) CALLBACK -> BOOL {
          ++*reinterpret_cast<DWORD*>(d);
          return TRUE;
        },
        dados);
    return TRUE;
  };
  EnumThreadWindows(GetCurrentThreadId(), conta, reinterpret_cast<LPARAM>(&janelas));
  return janelas;
}

Recursos Mede() {
  PROCESS_MEMORY_COUNTERS_EX memoria{};
  memoria.cb = sizeof memoria;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memoria), sizeof memoria);
  DWORD handles = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  return Recursos{std::max(memoria.PrivateUsage, memoria.PagefileUsage), std::max(handles, HandlesValidos()),
                  GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                  std::max(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), JanelasDaThread())};
}

void Imprime(const char* quando, const Recursos& r) {
  std::printf("%-12s %12.2f MiB %8lu %8lu %8lu\n", quando, double(r.privados) / kMiB,
              static_cast<unsigned long>(r.handles), static_cast<unsigned long>(r.gdi),
              static_cast<unsigned long>(r.user));
  std::fflush(stdout);
}

// Paint and the other messages the loop would deliver; ticks come from here only.
void ProcessaMensagens() {
  MSG mensagem;
  while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) {
    if (mensagem.message == WM_TIMER) continue;
    vcl::Application->ProcessaMensagem(mensagem);
  }
}

// One tick, a timer period later.
void Tick(TfrmPrincipal& form) {
  agora.milissegundos += form.Timer1->Interval() * kMs;
  form.Timer1->Tick();
}

void TicksAteParar(TfrmPrincipal& form) {
  for (int i = 0; i < 10'000 && form.Timer1->Enabled(); ++i) Tick(form);
}

// One round: one operation of each kind, then the keyboard/CCD reading for
// what is left of the round's share of the hour.
void Rodada(TfrmPrincipal& form, int numero, std::int64_t duracaoMs) {
  const std::int64_t fim = agora.milissegundos + duracaoMs;

  form.btnStatus->Click();  // the data query: the reply comes a byte a tick
  TicksAteParar(form);

  form.btnLerLeitor->Click();  // a barcode/CMC-7 reading
  switch (numero % 3) {
    case 0: sim::Leitura(kTerminal, numero % 2 ? "7891234567895" : "<00100123<0180004525>000123456789:"); break;
    case 1: sim::TeclaEsc(kTerminal); break;
    default: sim::TimeoutLeitor(kTerminal); break;
  }
  TicksAteParar(form);

  switch (numero % 3) {  // a display or cursor command
    case 0: form.btnEscreveDisplay->Click(); break;
    case 1: form.btnLimpaDisplay->Click(); break;
    default: form.btnPosicionaCursor->Click(); break;
  }
  form.btnEnviar->Click();
  if (numero % kLimparACada == 0) form.btnLimpar->Click();
  ProcessaMensagens();

  form.btnLerTeclado->Click();  // on
  std::int64_t proximaTecla = agora.milissegundos;
  while (agora.milissegundos < fim) {
    if (agora.milissegundos >= proximaTecla) {
      sim::EnfileiraBytes(kTerminal, std::to_string(numero % 10) + "\r");
      proximaTecla += kTeclaACadaMs;
    }
    Tick(form);
  }
  form.btnLerTeclado->Click();  // off
  ProcessaMensagens();
  sim::LimpaChamadas();  // the terminal's trace is the terminal's memory, not the program's
}

}  // namespace

int main(int argc, char** argv) {
  const int horas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
  vcl::DefineRelogio([] { return agora; });
  vcl::DefineRelogioMonotonico([] { return std::int64_t{0}; });
  vcl::Application->DefineMessageBoxHook([](const vcl::TCaixaMensagem&) { return IDOK; });
  vcl::Application->Initialize();
  vcl::Application->CreateForm(frmPrincipal);
  TfrmPrincipal& form = *frmPrincipal;
  form.Show();
  ProcessaMensagens();
  SetWindowTextW(form.txtIdTerminal->Handle(), std::to_wstring(kTerminal).c_str());
  form.btnIniciaComunicacao->Click();

  const int rodadasPorHora = kOperacoesPorTipo / 8;
  std::printf("soak: %d simulated hours, %d rounds an hour (a data query, a barcode/CMC-7 reading, a display or\n"
              "cursor command, a send, then the keyboard/CCD reading with a key every %lld s)\n",
              horas, rodadasPorHora, static_cast<long long>(kTeclaACadaMs / 1000));
  std::printf("%-12s %16s %8s %8s %8s\n", "", "private bytes", "handles", "GDI", "USER");
  std::printf("(under Wine: GDI reads 0, USER counts the thread's windows, handles are counted one by one)\n");
  Imprime("start", Mede());
  Recursos primeiraHora{};
  for (int hora = 1; hora <= horas; ++hora) {
    for (int rodada = 0; rodada < rodadasPorHora; ++rodada)
      Rodada(form, (hora - 1) * rodadasPorHora + rodada, kHoraMs / rodadasPorHora);
    const Recursos r = Mede();
    if (hora == 1) primeiraHora = r;
    Imprime(("hour " + std::to_string(hora)).c_str(), r);
  }
  form.btnLimpar->Click();
  ProcessaMensagens();
  const Recursos fim = Mede();
  Imprime("end (Limpar)", fim);

  const bool contagens = fim.handles == primeiraHora.handles && fim.gdi == primeiraHora.gdi &&
                         fim.user == primeiraHora.user;
  const bool memoria = fim.privados <= primeiraHora.privados + kMiB;
  std::printf("handles, GDI and USER as after the first hour: %s; private bytes within 1 MiB of it: %s (%+.2f MiB)\n",
              contagens ? "yes" : "NO", memoria ? "yes" : "NO",
              (double(fim.privados) - double(primeiraHora.privados)) / kMiB);
  form.btnEncerraComunicacao->Click();
  vcl::Application->DestroyForms();
  return contagens && memoria ? 0 : 1;
}
