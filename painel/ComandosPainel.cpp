// What the panel's controls do: keys, fields and buttons that queue bytes
// for the terminal or change the model, and the selector of the terminal
// shown.
#include "JanelaPainel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Protocolo.h"
#include "Texto1252.h"
#include "TextoJanela.h"

namespace kova::painel {
namespace {

// The byte a typed character queues from the keypad; 0 when it is not a key.
unsigned char ByteDaTecla(wchar_t caractere) {
  if (caractere >= L'0' && caractere <= L'9') return static_cast<unsigned char>(caractere);
  if (caractere >= L'A' && caractere <= L'D') return static_cast<unsigned char>(caractere);
  if (caractere >= L'a' && caractere <= L'd') return static_cast<unsigned char>(caractere - L'a' + L'A');
  if (caractere == L'\r') return device::kCr;
  if (caractere == 27) return device::kEsc;
  return 0;
}

}  // namespace

void Painel::Comando(int id, int notificacao) {
  if (id == kSalvar || id == kAbrir || id == kAbrirRoteiro) {
    // The Save and Open dialogs, and the boxes that name a file they could
    // not use, are modal loops: they never run under the model's lock
    // (Rede.h), so the program's calls go on while they are open.
    if (notificacao != BN_CLICKED) return;
    if (id == kSalvar) {
      Salva();
    } else if (id == kAbrir) {
      Abre();
    } else {
      AbreRoteiro();
    }
  } else if (!ComandoNoModelo(id, notificacao)) {
    return;
  }
  // After a click on any button the computer's keyboard types into the
  // keypad again.
  if (GetActiveWindow() == janela_) SetFocus(Controle(kDisplay));
}

bool Painel::ComandoNoModelo(int id, int notificacao) {
  if (id == kTerminal) {
    if (notificacao == CBN_SELCHANGE) {
      terminal_ = TerminalEscolhido();
      Atualiza(true);
    }
    return false;
  }
  if (notificacao != BN_CLICKED) return false;
  if (id >= kTecla && id < kTecla + 256) {
    Enfileira(std::string(1, static_cast<char>(id - kTecla)));
    return true;
  }
  switch (id) {
    case kLimpar:
      SendMessageW(Controle(kChamadas), LB_RESETCONTENT, 0, 0);
      serieDaLista_ = {};
      linhasEmCurso_ = 0;
      break;
    case kForma:
      DefineForma(forma_ == Forma::Completa ? Forma::Compacta : Forma::Completa);
      break;
    default:
      if (!MudaModelo(id)) return false;
  }
  Atualiza(true);
  return true;
}

bool Painel::MudaModelo(int id) {
  const auto trava = rede_.Trava();
  switch (id) {
    case kEnviarCcd: {
      const std::string ccd = win::DaJanela(win::TextoDaJanela(Controle(kCcd)));
      rede_.EnfileiraBytes(terminal_, {reinterpret_cast<const unsigned char*>(ccd.data()), ccd.size()});
      return true;
    }
    case kLer:
      rede_.Leitura(terminal_, win::DaJanela(win::TextoDaJanela(Controle(kCodigo))));
      return true;
    case kEscLeitor:
      rede_.TeclaEsc(terminal_);
      return true;
    case kTimeoutLeitor:
      rede_.TimeoutLeitor(terminal_);
      return true;
    case kPresente:
      rede_.DefinePresente(terminal_, Marcado(kPresente));
      return true;
    case kRuido:
      rede_.DefineRuido(terminal_, Marcado(kRuido) ? ValorDoRuido() : 0);
      return true;
    case kPausa:
      rede_.EnfileiraPausa(terminal_, NumeroDoCampo(kLeiturasPausa));
      return true;
    case kRecusar:
      rede_.RecusaSerial(NumeroDoCampo(kEnesimaRecusa));
      return true;
    case kAplicarCusto:
      rede_.DefineCustoChamada(static_cast<std::uint32_t>(NumeroDoCampo(kCusto)));
      return true;
    case kEncerrar:
      // Whichever answers in the simulation's place: the replay or the script.
      rede_.EncerraAtendente();
      return true;
  }
  return false;
}

void Painel::Enfileira(std::string_view bytes) {
  {
    const auto trava = rede_.Trava();
    rede_.EnfileiraBytes(terminal_, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  }
  Atualiza(true);
}

void Painel::Tecla(wchar_t caractere) {
  const unsigned char byte = ByteDaTecla(caractere);
  if (byte != 0) Enfileira(std::string(1, static_cast<char>(byte)));
}

// The number typed in a field of digits; 0 when it is empty.
int Painel::NumeroDoCampo(int id) const {
  BOOL lido = FALSE;
  const UINT numero = GetDlgItemInt(janela_, id, &lido, FALSE);
  return lido ? static_cast<int>(std::min<UINT>(numero, INT_MAX)) : 0;
}

// The noise's byte: what the field says, 1 to 255; 255 for anything else
// (a value whose byte is 0 would read as no noise at all).
int Painel::ValorDoRuido() const {
  const int valor = NumeroDoCampo(kValorRuido);
  return valor >= 1 && valor <= 255 ? valor : 255;
}

// Shows `terminal` in the selector, adding it when it is not there yet.
void Painel::SelecionaTerminal(int terminal) {
  HWND seletor = Controle(kTerminal);
  const std::wstring texto = std::to_wstring(terminal);
  auto indice = SendMessageW(seletor, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(texto.c_str()));
  if (indice == CB_ERR) {
    indice = SendMessageW(seletor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texto.c_str()));
    SendMessageW(seletor, CB_SETITEMDATA, indice, terminal);
  }
  SendMessageW(seletor, CB_SETCURSEL, indice, 0);
  terminal_ = terminal;
}

int Painel::TerminalEscolhido() const {
  HWND seletor = Controle(kTerminal);
  const auto indice = SendMessageW(seletor, CB_GETCURSEL, 0, 0);
  return indice == CB_ERR ? terminal_ : static_cast<int>(SendMessageW(seletor, CB_GETITEMDATA, indice, 0));
}

}  // namespace kova::painel
