// The virtual terminal's control functions, each a call through the loaded
// LUMQSB32.DLL.
#include "SimControl.h"

#include "ControlesPainel.h"
#include "JanelaDoProcesso.h"
#include "PastaDosTestes.h"

namespace sim {

HMODULE TerminalVirtual() {
  const HMODULE biblioteca = GetModuleHandleW(L"LUMQSB32.DLL");
  if (biblioteca == nullptr || GetProcAddress(biblioteca, "KovaSim_Reinicia") != nullptr) return biblioteca;
  return LoadLibraryW((teste::PastaDosTestes() + L"LUMQSB32.original.dll").c_str());
}

// The name of the function is also the text it is looked up by.
#define KOVASIM_FN(nome) Funcao<decltype(&::nome)>(#nome)

std::vector<KovaSimChamada> Chamadas() {
  int total = KOVASIM_FN(KovaSim_NumeroChamadas)();
  auto ler = KOVASIM_FN(KovaSim_LerChamada);
  std::vector<KovaSimChamada> chamadas(total);
  for (int i = 0; i < total; ++i) ler(i, &chamadas[i]);
  return chamadas;
}

std::vector<KovaSimChamada> Chamadas(KovaSimFuncao funcao) {
  std::vector<KovaSimChamada> escolhidas;
  for (const auto& c : Chamadas())
    if (c.funcao == funcao) escolhidas.push_back(c);
  return escolhidas;
}

std::vector<int> Funcoes() {
  std::vector<int> funcoes;
  for (const auto& chamada : Chamadas()) funcoes.push_back(chamada.funcao);
  return funcoes;
}

int NumeroChamadas(KovaSimFuncao funcao) { return static_cast<int>(Chamadas(funcao).size()); }
int NumeroChamadas() { return KOVASIM_FN(KovaSim_NumeroChamadas)(); }

void Reinicia() { KOVASIM_FN(KovaSim_Reinicia)(); }
void LimpaChamadas() { KOVASIM_FN(KovaSim_LimpaChamadas)(); }
bool ComunicacaoAberta() { return KOVASIM_FN(KovaSim_ComunicacaoAberta)() != 0; }
int Protocolo() { return KOVASIM_FN(KovaSim_Protocolo)(); }
void DefinePresente(int terminal, bool presente) { KOVASIM_FN(KovaSim_DefinePresente)(terminal, presente ? 1 : 0); }

void EnfileiraBytes(int terminal, const std::string& bytes) {
  KOVASIM_FN(KovaSim_EnfileiraBytes)(terminal, reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
}

void EnfileiraPausa(int terminal, int leituras) { KOVASIM_FN(KovaSim_EnfileiraPausa)(terminal, leituras); }
int Pendentes(int terminal) { return KOVASIM_FN(KovaSim_Pendentes)(terminal); }
void DefineRuido(int terminal, int valor) { KOVASIM_FN(KovaSim_DefineRuido)(terminal, valor); }
bool LeitorArmado(int terminal) { return KOVASIM_FN(KovaSim_LeitorArmado)(terminal) != 0; }
bool Leitura(int terminal, const std::string& codigo) { return KOVASIM_FN(KovaSim_Leitura)(terminal, codigo.c_str()) != 0; }
bool TeclaEsc(int terminal) { return KOVASIM_FN(KovaSim_TeclaEsc)(terminal) != 0; }
bool TimeoutLeitor(int terminal) { return KOVASIM_FN(KovaSim_TimeoutLeitor)(terminal) != 0; }

std::string LinhaDisplay(int terminal, int linha) {
  char texto[KovaSim_ColunasDisplay + 1] = {};
  if (!KOVASIM_FN(KovaSim_LerDisplay)(terminal, linha, texto, sizeof texto)) return {};
  return texto;
}

Cursor LerCursor(int terminal) {
  Cursor cursor{};
  KOVASIM_FN(KovaSim_LerCursor)(terminal, &cursor.linha, &cursor.coluna, &cursor.estilo);
  return cursor;
}

std::string Serial(int terminal, char porta) {
  auto ler = KOVASIM_FN(KovaSim_LerSerial);
  int total = ler(terminal, porta, nullptr, 0);
  std::string bytes(total, '\0');
  ler(terminal, porta, reinterpret_cast<unsigned char*>(bytes.data()), total);
  return bytes;
}

void RecusaSerial(int enesima) { KOVASIM_FN(KovaSim_RecusaSerial)(enesima); }
void DefineCustoChamada(int microssegundos) { KOVASIM_FN(KovaSim_DefineCustoChamada)(microssegundos); }
int CustoChamada() { return KOVASIM_FN(KovaSim_CustoChamada)(); }

HWND MostraPainel() { return KOVASIM_FN(KovaSim_MostraPainel)(); }
void FechaPainel() { KOVASIM_FN(KovaSim_FechaPainel)(); }

bool Reproduz(const std::string& caminho, double fator, std::string& erro) {
  char texto[1024] = {};
  const bool iniciou = KOVASIM_FN(KovaSim_Reproduz)(caminho.c_str(), fator, texto, sizeof texto) == 1;
  erro = texto;
  return iniciou;
}

bool ReproduzW(const std::wstring& caminho, double fator, std::wstring& erro) {
  wchar_t texto[1024] = {};
  const bool iniciou = KOVASIM_FN(KovaSim_ReproduzW)(caminho.c_str(), fator, texto, 1024) == 1;
  erro = texto;
  return iniciou;
}

namespace {

// A text the library copies out: its length asked first.
std::string Relatorio(int(KOVASIM_API* relatorio)(char*, int)) {
  std::string texto(static_cast<std::size_t>(relatorio(nullptr, 0)), '\0');
  relatorio(texto.data(), static_cast<int>(texto.size()) + 1);
  return texto;
}

}  // namespace

std::string RelatorioReproducao() { return Relatorio(KOVASIM_FN(KovaSim_RelatorioReproducao)); }

void EncerraReproducao() { KOVASIM_FN(KovaSim_EncerraReproducao)(); }

bool Roteiro(const std::string& caminho, std::string& erro) {
  char texto[1024] = {};
  const bool iniciou = KOVASIM_FN(KovaSim_Roteiro)(caminho.c_str(), texto, sizeof texto) == 1;
  erro = texto;
  return iniciou;
}

bool RoteiroW(const std::wstring& caminho, std::wstring& erro) {
  wchar_t texto[1024] = {};
  const bool iniciou = KOVASIM_FN(KovaSim_RoteiroW)(caminho.c_str(), texto, 1024) == 1;
  erro = texto;
  return iniciou;
}

std::string RelatorioRoteiro() { return Relatorio(KOVASIM_FN(KovaSim_RelatorioRoteiro)); }
std::string EstadoRoteiro() { return Relatorio(KOVASIM_FN(KovaSim_EstadoRoteiro)); }

void EncerraRoteiro() { KOVASIM_FN(KovaSim_EncerraRoteiro)(); }

HWND PainelDoProcesso(unsigned long processo) { return JanelaDoProcesso(processo, kova::painel::kClasse); }

HWND PainelDoProcesso() { return PainelDoProcesso(GetCurrentProcessId()); }

}  // namespace sim
