// Program entry: check the device library, create the main window, run.
#include <windows.h>

#include <string>

#include "Application.h"
#include "AnsiString.h"
#include "Verificacao.h"
#include "pasPrincipal.h"

namespace {

// What Windows' loader would have said had it refused the program.
constexpr DWORD kEntradaNaoEncontrada = 0xC0000139;  // STATUS_ENTRYPOINT_NOT_FOUND

bool BibliotecaCompleta() {
  auto ausentes = device::FuncoesAusentes();
  if (ausentes.empty()) return true;
  std::wstring texto = L"O programa não pode ser iniciado: a biblioteca LUMQSB32.DLL não contém";
  for (const auto& nome : ausentes) texto += L"\n" + vcl::ParaJanela(nome);
  MessageBoxW(nullptr, texto.c_str(), vcl::Application->Title().c_str(), MB_OK | MB_ICONERROR);
  return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!BibliotecaCompleta()) return static_cast<int>(kEntradaNaoEncontrada);
  return vcl::Application->Executa([] { vcl::Application->CreateForm(frmPrincipal); });
}
