// The virtual terminal's control functions (KovaSim_*), looked up in the
// LUMQSB32.DLL that the test executable has loaded.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "KovaSim.h"

namespace sim {

// The control function `nome` of the loaded virtual terminal, as type F
// (decltype(&KovaSim_...)); throws when the library is not loaded or lacks it.
// The loaded virtual terminal: LUMQSB32.DLL itself, or, when that is the
// recorder, the real library behind it (LUMQSB32.original.dll beside the
// test executable, loaded now if the recorder has not loaded it yet).
HMODULE TerminalVirtual();

template <typename F>
F Funcao(const char* nome) {
  const HMODULE biblioteca = TerminalVirtual();
  if (biblioteca == nullptr) throw std::runtime_error("LUMQSB32.DLL is not loaded");
  const auto endereco = GetProcAddress(biblioteca, nome);
  if (endereco == nullptr) throw std::runtime_error(std::string("LUMQSB32.DLL lacks ") + nome);
  return reinterpret_cast<F>(reinterpret_cast<void*>(endereco));
}

// Every call the program made, in order.
std::vector<KovaSimChamada> Chamadas();
// The calls of one function, in order.
std::vector<KovaSimChamada> Chamadas(KovaSimFuncao funcao);
// The function of every call, in order.
std::vector<int> Funcoes();
int NumeroChamadas(KovaSimFuncao funcao);
// Calls in the trace, of every function (cheap: nothing is copied).
int NumeroChamadas();

void Reinicia();
void LimpaChamadas();
bool ComunicacaoAberta();
int Protocolo();
void DefinePresente(int terminal, bool presente);
void EnfileiraBytes(int terminal, const std::string& bytes);
void EnfileiraPausa(int terminal, int leituras);
int Pendentes(int terminal);
void DefineRuido(int terminal, int valor);
bool LeitorArmado(int terminal);
bool Leitura(int terminal, const std::string& codigo);
bool TeclaEsc(int terminal);
bool TimeoutLeitor(int terminal);
std::string LinhaDisplay(int terminal, int linha);
struct Cursor {
  int linha;
  int coluna;
  int estilo;
};
Cursor LerCursor(int terminal);
std::string Serial(int terminal, char porta);
void RecusaSerial(int enesima);
void DefineCustoChamada(int microssegundos);
int CustoChamada();
// The panel: shown (created if need be) and brought up to date, or destroyed.
HWND MostraPainel();
void FechaPainel();
// Replaying a recording: true when it started, else false with the reason in
// erro; the report of the replay in progress or of the last one.
bool Reproduz(const std::string& caminho, double fator, std::string& erro);
bool ReproduzW(const std::wstring& caminho, double fator, std::wstring& erro);  // the UTF-16 form
std::string RelatorioReproducao();
void EncerraReproducao();
// A scripted terminal: the same three for a script.
bool Roteiro(const std::string& caminho, std::string& erro);
bool RoteiroW(const std::wstring& caminho, std::wstring& erro);
std::string RelatorioRoteiro();
std::string EstadoRoteiro();
void EncerraRoteiro();

// The panel's window among the top-level windows of a process (tests in
// other processes share the desktop, each with its own panel); nullptr when
// that process has none.
HWND__* PainelDoProcesso(unsigned long processo);
HWND__* PainelDoProcesso();  // of this process

}  // namespace sim
