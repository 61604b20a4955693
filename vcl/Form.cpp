// The form's window: creation from the design rows, tab order, showing and
// closing, and its window procedure.
#include "Form.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "Application.h"
#include "AreaDeTrabalho.h"
#include "Classe.h"
#include "Fonte.h"
#include "StdCtrls.h"
#include "Tela.h"

namespace vcl {
namespace {

constexpr wchar_t kFonte[] = L"MS Sans Serif";
constexpr int kAlturaFonte = -11;  // at 96 pixels per inch
constexpr int kPassoRolagem = 8;   // pixels per scroll-bar arrow click, at 96 pixels per inch

void RegistraClasse(const wchar_t* classe, WNDPROC procedimento) {
  const HINSTANCE instancia = GetModuleHandleW(nullptr);
  win::RegistraClasse({.nome = classe,
                       .procedimento = procedimento,
                       .modulo = instancia,
                       .cursor = LoadCursorW(nullptr, IDC_ARROW),
                       .fundo = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                       // The program icon, in the title bar (the taskbar entry has it too).
                       .icone = LoadIconW(instancia, L"MAINICON")});
}

std::unique_ptr<TControl> CriaControle(const TLinhaDesign& linha, std::span<const TLinhaDesign> linhas,
                                       TWinControl* pai, bool abreGrupo) {
  switch (linha.tipo) {
    case TTipo::GroupBox: return std::make_unique<TGroupBox>(linha, pai);
    case TTipo::Label: return std::make_unique<TLabel>(linha, pai, EspacoDoRotulo(linha, linhas));
    case TTipo::Button: return std::make_unique<TButton>(linha, pai);
    case TTipo::Edit: return std::make_unique<TEdit>(linha, pai);
    case TTipo::Memo: return std::make_unique<TMemo>(linha, pai);
    case TTipo::RadioButton: return std::make_unique<TRadioButton>(linha, pai, abreGrupo);
    case TTipo::Form: break;
  }
  throw std::logic_error("a form cannot be a component");
}

std::wstring_view NomeDoPai(const TLinhaDesign& linha) {
  return linha.pai == nullptr ? std::wstring_view() : std::wstring_view(linha.pai);
}

// The rows in the order their windows are made. Windows visits the children
// of a window in the order they were made (each new child goes below its
// older siblings): each parent's children come in their tab order, then the
// ones with no place in it (labels) in the rows' order; a group box's
// children after the group box itself. The windows are then in their tab
// order from the start, with no reordering after.
std::vector<const TLinhaDesign*> OrdemDeCriacao(std::span<const TLinhaDesign> linhas) {
  std::vector<const TLinhaDesign*> ordem;
  std::vector<std::wstring_view> pais{std::wstring_view()};  // the form first
  for (std::size_t proximo = 0; proximo < pais.size(); ++proximo) {
    const std::size_t inicio = ordem.size();
    for (const auto& linha : linhas)
      if (NomeDoPai(linha) == pais[proximo]) ordem.push_back(&linha);
    std::stable_sort(ordem.begin() + static_cast<std::ptrdiff_t>(inicio), ordem.end(),
                     [](const TLinhaDesign* a, const TLinhaDesign* b) {
                       const auto lugar = [](const TLinhaDesign* l) {
                         return l->ordemTab == kSemOrdem ? INT_MAX : l->ordemTab;
                       };
                       return lugar(a) < lugar(b);
                     });
    for (std::size_t i = inicio; i < ordem.size(); ++i)
      if (ordem[i]->tipo == TTipo::GroupBox) pais.emplace_back(ordem[i]->nome);
  }
  return ordem;
}

}  // namespace
Exception ComponenteAusente(std::wstring_view nome) {
  return Exception(DaJanela(L"O componente \"" + std::wstring(nome) + L"\" não foi encontrado na janela."));
}

RECT LugarNaArea(SIZE janela, const RECT& area) {
  const LONG largura = std::min(janela.cx, area.right - area.left);
  const LONG altura = std::min(janela.cy, area.bottom - area.top);
  const LONG left = area.left + (area.right - area.left - largura) / 2;
  const LONG top = area.top + (area.bottom - area.top - altura) / 2;
  return RECT{left, top, left + largura, top + altura};
}

TForm::TForm(const wchar_t* classe, const TLinhaDesign& linha)
    : TWinControl(linha, nullptr), dpi_(win::DpiDaTela()), rolagem_(*this, Escala(kPassoRolagem)) {
  fonteRegular_ = win::CriaFonte(kFonte, MulDiv(kAlturaFonte, dpi_, win::kDpiDoDesign), FW_NORMAL);
  fonteNegrito_ = win::CriaFonte(kFonte, MulDiv(kAlturaFonte, dpi_, win::kDpiDoDesign), FW_BOLD);
  pincelCampo_ = win::Pincel(CreateSolidBrush(kCorCampo));
  RegistraClasse(classe, &TForm::Procedimento);
  const RECT lugar = LugarNaArea(TamanhoDeDesign(), win::AreaDeTrabalho(Application->Handle()));
  if (CreateWindowExW(WS_EX_CONTROLPARENT, classe, linha.texto,
                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                      lugar.left, lugar.top, lugar.right - lugar.left, lugar.bottom - lugar.top,
                      Application->Handle(), nullptr, GetModuleHandleW(nullptr), this) == nullptr)
    throw JanelaNaoCriada(Name());
}

TForm::~TForm() {
  // Every window lets go of its object before it is destroyed: nothing the
  // destruction sends reaches a component on its way out.
  for (const auto& componente : componentes_)
    if (auto* controle = dynamic_cast<TControl*>(componente.get())) controle->SoltaJanela();
  SoltaJanela();
  if (Handle() != nullptr) DestroyWindow(Handle());
}

HFONT TForm::Fonte(TEstiloFonte estilo) const {
  return estilo == TEstiloFonte::Negrito ? fonteNegrito_.get() : fonteRegular_.get();
}

int TForm::Escala(int valor) const { return MulDiv(valor, dpi_, win::kDpiDoDesign); }

SIZE TForm::TamanhoDeDesign() const { return SIZE{Escala(Design().width), Escala(Design().height)}; }

void TForm::CriaComponentes(std::span<const TLinhaDesign> linhas) {
  // A radio button that follows another one in its parent's tab order forms
  // a group with it; every other control starts a group.
  const TLinhaDesign* anterior = nullptr;
  for (const TLinhaDesign* linha : OrdemDeCriacao(linhas)) {
    TWinControl* pai = linha->pai == nullptr ? this : Componente<TWinControl>(linha->pai);
    const bool mesmoPai = anterior != nullptr && NomeDoPai(*anterior) == NomeDoPai(*linha);
    const bool abreGrupo = !mesmoPai || anterior->tipo != TTipo::RadioButton;
    componentes_.push_back(CriaControle(*linha, linhas, pai, abreGrupo));
    anterior = linha;
  }
  rolagem_.MedeExtensao();
  rolagem_.Ajusta();
}

void TForm::MostraFoco() {
  HWND controle = GetFocus();
  if (controle != nullptr && IsChild(Handle(), controle)) rolagem_.MostraControle(controle);
}

void TForm::Show() {
  ShowWindow(Handle(), SW_SHOW);
  UpdateWindow(Handle());
}

// A window shrunk to the area shows the scroll bars it has at any size
// smaller than its content (WM_SIZE).
void TForm::ColocaNaArea(const RECT& area) {
  const RECT lugar = LugarNaArea(TamanhoDeDesign(), area);
  SetWindowPos(Handle(), nullptr, lugar.left, lugar.top, lugar.right - lugar.left, lugar.bottom - lugar.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Close() {
  TCloseAction acao = TCloseAction::caHide;
  if (OnClose) OnClose(this, acao);
  if (acao == TCloseAction::caNone) return;
  if (Application->MainForm() == this)
    Application->Terminate();
  else
    ShowWindow(Handle(), SW_HIDE);
}

void TForm::Restaura() {
  ShowWindow(Handle(), SW_RESTORE);
  SetForegroundWindow(Handle());
}

void TForm::FocaPrimeiraParada() {
  if (HWND primeira = GetNextDlgTabItem(Handle(), nullptr, FALSE)) SetFocus(primeira);
}

LRESULT CALLBACK TForm::Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  if (mensagem == WM_NCCREATE) {
    auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->AdotaJanela(janela);
  }
  // Windows of the form's class belong to forms only.
  if (auto* form = static_cast<TForm*>(ObjetoDaJanela(janela))) return form->Mensagem(mensagem, wParam, lParam);
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

LRESULT TForm::Mensagem(UINT mensagem, WPARAM wParam, LPARAM lParam) {
  LRESULT resultado = 0;
  if (MensagemDeContainer(mensagem, wParam, lParam, resultado)) return resultado;
  switch (mensagem) {
    case WM_COMMAND:
      if (lParam == 0 && HIWORD(wParam) == BN_CLICKED) ClicaPeloIdentificador(LOWORD(wParam));
      return 0;

    case WM_CLOSE:
      Application->Protege([this] { Close(); });
      return 0;

    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) rolagem_.Ajusta();
      return 0;

    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lParam == 0) rolagem_.Rola(mensagem == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
      return 0;

    case WM_SYSCOMMAND:
      // The main window minimises to the taskbar entry, which is the
      // application's window, and comes back with it.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && Application->MainForm() == this) {
        Application->Minimize();
        return 0;
      }
      return DefWindowProcW(Handle(), mensagem, wParam, lParam);

    case WM_ACTIVATE:
      Ativa(LOWORD(wParam) != WA_INACTIVE);
      return 0;

    case WM_NEXTDLGCTL:
      // Sent by the dialog navigation for Tab, Shift+Tab and the arrow keys.
      Navega(LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(Handle(), GetFocus(), wParam != 0));
      return 0;

    case DM_GETDEFID:
      // Enter presses the focused button; elsewhere it has no meaning.
      if (auto* botao = dynamic_cast<TButton*>(ObjetoDaJanela(GetFocus())))
        return MAKELRESULT(GetDlgCtrlID(botao->Handle()), DC_HASDEFID);
      return 0;

    default:
      return DefWindowProcW(Handle(), mensagem, wParam, lParam);
  }
}

// The dialog navigation names the button it presses only by its identifier
// when it cannot find the window itself.
void TForm::ClicaPeloIdentificador(int identificador) {
  for (const auto& componente : componentes_) {
    auto* botao = dynamic_cast<TButton*>(componente.get());
    if (botao != nullptr && GetDlgCtrlID(botao->Handle()) == identificador) botao->Click();
  }
}

// Like a dialog: the focus leaves with the window and comes back to the
// control that had it, or to the first tab stop the first time.
void TForm::Ativa(bool ativa) {
  if (!ativa) {
    HWND foco = GetFocus();
    if (foco != nullptr && IsChild(Handle(), foco)) focoSalvo_ = foco;
  } else if (focoSalvo_ != nullptr && IsWindow(focoSalvo_)) {
    SetFocus(focoSalvo_);
  } else {
    FocaPrimeiraParada();
  }
}

void TForm::Navega(HWND alvo) {
  if (alvo == nullptr) return;
  SetFocus(alvo);
  MostraFoco();
  if (SendMessageW(alvo, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(alvo, EM_SETSEL, 0, -1);
}

}  // namespace vcl
