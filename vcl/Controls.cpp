// A component's window: its creation at the design place, the tie between
// window and object, and the notifications a container hands to its children.
#include "Controls.h"

#include <unordered_map>

#include "TextoDoErro.h"
#include "TextoJanela.h"

namespace vcl {
namespace {

constexpr COLORREF kCorNavy = RGB(0, 0, 128);

// Control identifiers start above IDOK and IDCANCEL: the dialog navigation
// sends those for Enter and Esc, which have no meaning in this window.
int ProximoIdentificador() {
  static int proximo = 100;
  return proximo++;
}

// The one way from a window of this layer to its object: a table of the
// thread's own, not a window property or GWLP_USERDATA. The components are
// standard controls, and any window of the process (a message box, the
// virtual terminal's panel) may be asked: one that is not ours is not in the
// table and answers nullptr. The table answers in the process, where a window
// property is a round trip to the window server on every WM_CTLCOLOR* and
// WM_COMMAND of every control, hundreds of them before the window first
// shows. A window is in the table of the thread that made it, which is the
// only thread its messages reach. (The timer's hidden window, of a class of
// our own that nothing else sees, keeps its object in GWLP_USERDATA.)
std::unordered_map<HWND, TControl*>& Objetos() {
  thread_local std::unordered_map<HWND, TControl*> objetos;
  return objetos;
}

}  // namespace

Exception JanelaNaoCriada(std::wstring_view nome) {
  const DWORD erro = GetLastError();
  const std::wstring motivo = erro != ERROR_SUCCESS ? win::TextoDoErro(erro) : L"o sistema não deu o motivo";
  return Exception(DaJanela(L"Não foi possível criar a janela \"" + std::wstring(nome) + L"\": " + motivo));
}

TControl::TControl(const TLinhaDesign& linha, TWinControl* pai)
    : TComponent(linha.nome), linha_(linha), pai_(pai) {}

TControl::~TControl() { SoltaJanela(); }

void TControl::SoltaJanela() {
  if (handle_ != nullptr) Objetos().erase(handle_);
}

void TControl::CriaJanela(const wchar_t* classe, DWORD estilo, DWORD estiloEstendido) {
  HWND janela = CreateWindowExW(estiloEstendido, classe, linha_.texto, estilo | WS_CHILD | WS_VISIBLE,
                                pai_->Escala(linha_.left), pai_->Escala(linha_.top), pai_->Escala(linha_.width),
                                pai_->Escala(linha_.height), pai_->HandleParaFilhos(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(ProximoIdentificador())),
                                GetModuleHandleW(nullptr), nullptr);
  if (janela == nullptr) throw JanelaNaoCriada(Name());
  AdotaJanela(janela);
  SendMessageW(janela, WM_SETFONT, reinterpret_cast<WPARAM>(pai_->Fonte(linha_.fonte)), FALSE);
}

void TControl::AdotaJanela(HWND janela) {
  handle_ = janela;
  Objetos()[janela] = this;
}

TControl* TControl::ObjetoDaJanela(HWND janela) {
  const auto& objetos = Objetos();
  const auto achado = objetos.find(janela);
  return achado != objetos.end() ? achado->second : nullptr;
}

std::wstring TControl::Caption() const { return win::TextoDaJanela(handle_); }

void TControl::SetCaption(const std::wstring& caption) { SetWindowTextW(handle_, caption.c_str()); }

HBRUSH TControl::CorDeFundo(HDC dc) const {
  if (linha_.cores == TCores::Campo) {
    SetTextColor(dc, kCorNavy);
    SetBkColor(dc, kCorCampo);
    return pai_->PincelCampo();
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

bool TWinControl::MensagemDeContainer(UINT mensagem, WPARAM wParam, LPARAM lParam, LRESULT& resultado) {
  switch (mensagem) {
    case WM_COMMAND:
      if (TControl* filho = ObjetoDaJanela(reinterpret_cast<HWND>(lParam))) {
        filho->Notificacao(HIWORD(wParam));
        resultado = 0;
        return true;
      }
      return false;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (TControl* filho = ObjetoDaJanela(reinterpret_cast<HWND>(lParam))) {
        resultado = reinterpret_cast<LRESULT>(filho->CorDeFundo(reinterpret_cast<HDC>(wParam)));
        return true;
      }
      return false;
    case WM_SETCURSOR: {
      TControl* alvo = ObjetoDaJanela(reinterpret_cast<HWND>(wParam));
      if (alvo != nullptr && alvo != this && alvo->CursorMao() && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        resultado = TRUE;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace vcl
