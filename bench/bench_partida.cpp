// Start-up: the program against two programs of ours, started in turn run by
// run (so that the load of a shared machine falls on all of them alike), each
// measured from process creation to its idle, visible main window
// (WaitForInputIdle, then the window found). The yardstick is JanelaPlana.exe,
// the program's same window made by plain Win32 code: what the program takes
// beyond it is the cost of its component layer, its start-up check and its
// own work. JanelaMinima.exe, one empty window, shows what any window program
// pays. Prints the medians and the ratios, against the target.
//   bench_partida [starts of each, at least 5] [program file] [its window's class]
// (another program in place of KovaBasico.exe: for finding what costs time).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "JanelaDoProcesso.h"

namespace {

constexpr double kRazaoAlvo = 1.10;  // the program against its yardstick
constexpr DWORD kEsperaMaximaMs = 30'000;

struct Programa {
  const wchar_t* arquivo;
  const wchar_t* classe;  // of its main window
  std::vector<double> segundos;
};

std::wstring Pasta() {
  wchar_t caminho[MAX_PATH];
  const DWORD tamanho = GetModuleFileNameW(nullptr, caminho, MAX_PATH);
  std::wstring pasta(caminho, tamanho);
  return pasta.substr(0, pasta.rfind(L'\\') + 1);
}

// One start: seconds to the idle, visible main window; negative on failure.
double Inicia(const Programa& programa) {
  std::wstring linha = L"\"" + Pasta() + programa.arquivo + L"\"";
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION processo{};
  const auto t0 = std::chrono::steady_clock::now();
  if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, Pasta().c_str(), &inicio,
                      &processo))
    return -1;
  double segundos = -1;
  if (WaitForInputIdle(processo.hProcess, kEsperaMaximaMs) == 0) {
    for (;;) {
      if (HWND janela = JanelaVisivelDoProcesso(processo.dwProcessId, programa.classe)) {
        segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        PostMessageW(janela, WM_CLOSE, 0, 0);
        break;
      }
      if (std::chrono::steady_clock::now() - t0 > std::chrono::milliseconds(kEsperaMaximaMs)) break;
      Sleep(1);
    }
  }
  if (WaitForSingleObject(processo.hProcess, 10'000) != WAIT_OBJECT_0) TerminateProcess(processo.hProcess, 1);
  CloseHandle(processo.hThread);
  CloseHandle(processo.hProcess);
  return segundos;
}

double Mediana(std::vector<double> valores) {
  std::sort(valores.begin(), valores.end());
  const std::size_t meio = valores.size() / 2;
  return valores.size() % 2 ? valores[meio] : (valores[meio - 1] + valores[meio]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int vezes = std::max(5, argc > 1 ? std::atoi(argv[1]) : 9);
  Programa minima{L"JanelaMinima.exe", L"KovaJanelaMinima", {}};
  Programa plana{L"JanelaPlana.exe", L"KovaJanelaPlana", {}};
  Programa kova{L"KovaBasico.exe", L"TfrmPrincipal", {}};
  std::wstring arquivo, classe;
  if (argc > 3) {
    arquivo.assign(argv[2], argv[2] + std::strlen(argv[2]));
    classe.assign(argv[3], argv[3] + std::strlen(argv[3]));
    kova = Programa{arquivo.c_str(), classe.c_str(), {}};
  }
  // A first start of each, not counted: the system's files come into the cache.
  for (const Programa* programa : {&minima, &plana, &kova}) Inicia(*programa);
  for (int i = 0; i < vezes; ++i) {
    for (Programa* programa : {&minima, &plana, &kova}) {
      const double s = Inicia(*programa);
      if (s < 0) {
        std::fwprintf(stderr, L"%ls did not show its window\n", programa->arquivo);
        return 2;
      }
      programa->segundos.push_back(s);
    }
  }
  std::printf("start-up to the idle, visible main window, %d starts each, in turn\n", vezes);
  std::printf("%-18s %10s %10s %10s\n", "", "median", "min", "max");
  for (const Programa* programa : {&minima, &plana, &kova}) {
    const auto [menor, maior] = std::minmax_element(programa->segundos.begin(), programa->segundos.end());
    std::printf("%-18ls %8.0f ms %7.0f ms %7.0f ms\n", programa->arquivo, Mediana(programa->segundos) * 1e3,
                *menor * 1e3, *maior * 1e3);
  }
  std::printf("ratio to %ls: %.2f\n", minima.arquivo, Mediana(kova.segundos) / Mediana(minima.segundos));
  const double razao = Mediana(kova.segundos) / Mediana(plana.segundos);
  std::printf("ratio to %ls: %.2f (target at most %.2f): %s\n", plana.arquivo, razao, kRazaoAlvo,
              razao <= kRazaoAlvo ? "within" : "OVER");
  return razao <= kRazaoAlvo ? 0 : 1;
}
