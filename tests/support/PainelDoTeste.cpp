// The panel's fixtures and the program's stand-in window.
#include "PainelDoTeste.h"

#include "ControlesPainel.h"
#include "LUMQSB32.h"
#include "Painel.h"
#include "SimControl.h"
#include "TextoJanela.h"

namespace teste {

std::string Recebe(int terminal) {
  Lumarq_KOVA_IniciaComunicacao();
  std::string bytes;
  for (int n = sim::Pendentes(terminal); n > 0; --n) bytes += static_cast<char>(Lumarq_KOVA_LerBuffer(terminal));
  return bytes;
}

RECT Retangulo(HWND janela) {
  RECT retangulo{};
  GetWindowRect(janela, &retangulo);
  return retangulo;
}

RECT AreaDeTrabalho() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

JanelaDoPrograma::JanelaDoPrograma(int left, int top, int largura, int altura)
    : janela_(CreateWindowExW(0, L"Static", L"Programa", WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, top, largura, altura,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {
  SetForegroundWindow(janela_);
  ProcessaMensagens();
}

JanelaDoPrograma::~JanelaDoPrograma() {
  DestroyWindow(janela_);
  ProcessaMensagens();
}

void Painel::SetUp() {
  sim::Reinicia();
  painel_ = sim::MostraPainel();
  ASSERT_NE(painel_, nullptr);
  Clica(kova::painel::kLimpar);
}

void Painel::TearDown() {
  sim::FechaPainel();
  ProcessaMensagens();
  sim::Reinicia();
}

std::wstring Painel::Texto(int id) const { return win::TextoDaJanela(Item(id)); }

void Painel::Atualiza() const { SendMessageW(painel_, WM_TIMER, kova::painel::kAtualiza, 0); }

void Painel::Escolhe(int id, int indice) const {
  SendMessageW(Item(id), CB_SETCURSEL, indice, 0);
  SendMessageW(painel_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
}

std::vector<std::wstring> Painel::Chamadas() const {
  std::vector<std::wstring> linhas;
  HWND lista = Item(kova::painel::kChamadas);
  const auto total = SendMessageW(lista, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < total; ++i) {
    std::wstring linha(SendMessageW(lista, LB_GETTEXTLEN, i, 0) + 1, L'\0');
    linha.resize(SendMessageW(lista, LB_GETTEXT, i, reinterpret_cast<LPARAM>(linha.data())));
    linhas.push_back(linha);
  }
  return linhas;
}

void PainelPedidoNoAmbiente::SetUp() {
  sim::Reinicia();
  sim::FechaPainel();
}

void PainelPedidoNoAmbiente::TearDown() {
  SetEnvironmentVariableW(kova::painel::kVariavelAmbiente, nullptr);
  sim::FechaPainel();
  ProcessaMensagens();
}

std::vector<HWND> PainelPedidoNoAmbiente::Paineis() {
  std::vector<HWND> paineis;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND janela, LPARAM lista) CALLBACK -> BOOL {
        wchar_t classe[32] = {};
        GetClassNameW(janela, classe, 32);
        if (std::wstring(classe) == kova::painel::kClasse) reinterpret_cast<std::vector<HWND>*>(lista)->push_back(janela);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&paineis));
  return paineis;
}

HWND PainelPedidoNoAmbiente::PainelExistente() {
  const auto paineis = Paineis();
  return paineis.empty() ? nullptr : paineis.front();
}

}  // namespace teste
