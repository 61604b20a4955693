// What each standard control does: buttons, radio buttons, edits, the log,
// labels and group boxes.
#include "StdCtrls.h"

#include "Application.h"
#include "FonteQueCabe.h"
#include "Subclasse.h"
#include "TextoJanela.h"

namespace vcl {
namespace {

// The smallest caption a label takes, in pixels: below it nothing is read.
constexpr int kMenorAlturaRotulo = 6;

// A window's text ends at its first zero byte.
AnsiString AteOPrimeiroZero(const AnsiString& texto) { return texto.substr(0, texto.find('\0')); }

// Where the log's long lines wrap: after blanks, as the system's edit
// control does by default. Wine's own rule looks at the whole text at every
// wrap, so adding to a long log would cost more the longer it is; this one
// looks only at the line being wrapped.
int CALLBACK QuebraDeLinha(LPWSTR linha, int posicao, int tamanho, int acao) {
  auto branco = [linha](int i) { return linha[i] == L' ' || linha[i] == L'\t'; };
  switch (acao) {
    case WB_ISDELIMITER:
      return posicao >= 0 && posicao < tamanho && branco(posicao);
    case WB_LEFT:  // start of the word before posicao
      while (posicao > 0 && branco(posicao - 1)) --posicao;
      while (posicao > 0 && !branco(posicao - 1)) --posicao;
      return posicao;
    default:  // WB_RIGHT: start of the word after posicao
      while (posicao < tamanho && !branco(posicao)) ++posicao;
      while (posicao < tamanho && branco(posicao)) ++posicao;
      return posicao;
  }
}

void InsereNoFim(HWND janela, const AnsiString& texto) {
  const auto fim = static_cast<DWORD>(GetWindowTextLengthW(janela));
  DWORD inicio = 0, final = 0;
  SendMessageW(janela, EM_GETSEL, reinterpret_cast<WPARAM>(&inicio), reinterpret_cast<LPARAM>(&final));
  // Wine's edit control pays for a selection by the length of the text: skip
  // it when the caret is already at the end, as after the last append.
  if (inicio != fim || final != fim) SendMessageW(janela, EM_SETSEL, fim, fim);
  SendMessageW(janela, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(ParaJanela(AteOPrimeiroZero(texto)).c_str()));
  SendMessageW(janela, EM_SCROLLCARET, 0, 0);
}

}  // namespace

TButton::TButton(const TLinhaDesign& linha, TWinControl* pai) : TControl(linha, pai) {
  CriaJanela(L"Button", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0);
}

void TButton::Click() { Application->Dispatch(OnClick, static_cast<TObject*>(this)); }

void TButton::Notificacao(WORD codigo) {
  if (codigo == BN_CLICKED) Click();
}

TRadioButton::TRadioButton(const TLinhaDesign& linha, TWinControl* pai, bool abreGrupo) : TControl(linha, pai) {
  CriaJanela(L"Button", BS_AUTORADIOBUTTON | (abreGrupo ? WS_GROUP : 0), 0);
  SendMessageW(Handle(), BM_SETCHECK, linha.marcado ? BST_CHECKED : BST_UNCHECKED, 0);
  AtualizaParadaTab();
}

bool TRadioButton::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TRadioButton::Notificacao(WORD codigo) {
  if (codigo != BN_CLICKED) return;
  // The partner was unchecked by the system; both change their tab stop.
  for (HWND irmao = GetWindow(Parent()->HandleParaFilhos(), GW_CHILD); irmao != nullptr;
       irmao = GetWindow(irmao, GW_HWNDNEXT)) {
    if (auto* radio = dynamic_cast<TRadioButton*>(ObjetoDaJanela(irmao))) radio->AtualizaParadaTab();
  }
}

void TRadioButton::AtualizaParadaTab() const {
  LONG_PTR estilo = GetWindowLongPtrW(Handle(), GWL_STYLE);
  estilo = Checked() ? (estilo | WS_TABSTOP) : (estilo & ~static_cast<LONG_PTR>(WS_TABSTOP));
  SetWindowLongPtrW(Handle(), GWL_STYLE, estilo);
}

TEdit::TEdit(const TLinhaDesign& linha, TWinControl* pai) : TControl(linha, pai) {
  CriaJanela(L"Edit", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE);
}

AnsiString TEdit::Text() const { return DaJanela(win::TextoDaJanela(Handle())); }

void TEdit::SetText(const AnsiString& texto) { SetWindowTextW(Handle(), ParaJanela(AteOPrimeiroZero(texto)).c_str()); }

TMemo::TMemo(const TLinhaDesign& linha, TWinControl* pai) : TControl(linha, pai) {
  // No ES_AUTOHSCROLL and no horizontal bar: long lines wrap.
  CriaJanela(L"Edit", ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
             WS_EX_CLIENTEDGE);
  SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);  // no limit on the log's length
  SendMessageW(Handle(), EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&QuebraDeLinha));
  Subclassifica(Handle(), &TMemo::Procedimento);
}

// A multi-line edit asks the dialog navigation for every key. Tab and Esc are
// left to the navigation instead: Tab moves on to the next control, and Esc
// means nothing (the edit itself would send Tab to its parent, the group box,
// which ignores it, and would close the group box on Esc).
LRESULT CALLBACK TMemo::Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  LRESULT resultado = ChamaAnterior(janela, mensagem, wParam, lParam);
  if (mensagem == WM_GETDLGCODE && lParam != 0) {
    const auto* tecla = reinterpret_cast<const MSG*>(lParam);
    bool navegacao = tecla->wParam == VK_TAB || tecla->wParam == VK_ESCAPE;
    if ((tecla->message == WM_KEYDOWN || tecla->message == WM_CHAR) && navegacao)
      resultado &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTTAB);
  }
  return resultado;
}

AnsiString TMemo::Text() const { return DaJanela(win::TextoDaJanela(Handle())); }

void TMemo::SetText(const AnsiString& texto) {
  if (texto == Text()) return;
  SetWindowTextW(Handle(), ParaJanela(AteOPrimeiroZero(texto)).c_str());
}

void TMemo::Clear() { SetWindowTextW(Handle(), L""); }

// The text is empty or ends with CR LF exactly when its last line is empty:
// only CR LF ends a line, and a long line wraps with text on each part. Asked
// of the control, this costs the same however long the log has grown, where
// reading the whole text would not.
bool TMemo::EmLinhaNova() const {
  const LRESULT ultima = SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0) - 1;
  const LRESULT inicio = SendMessageW(Handle(), EM_LINEINDEX, static_cast<WPARAM>(ultima), 0);
  return SendMessageW(Handle(), EM_LINELENGTH, static_cast<WPARAM>(inicio), 0) == 0;
}

void TMemo::AppendLine(const AnsiString& linha) {
  InsereNoFim(Handle(), EmLinhaNova() ? linha + "\r\n" : "\r\n" + linha);
}

void TMemo::AppendText(const AnsiString& texto) { InsereNoFim(Handle(), texto); }

TLabel::TLabel(const TLinhaDesign& linha, TWinControl* pai, const TEspacoRotulo& espaco)
    : TControl(linha, pai), espaco_(espaco) {
  CriaJanela(L"Static", SS_LEFT | SS_NOPREFIX, 0);
  AjustaAoTexto();
}

void TLabel::AjustaAoTexto() {
  const std::wstring caption = Caption();
  const auto mede = [&caption](HDC dc) {
    RECT texto{};
    DrawTextW(dc, caption.c_str(), -1, &texto, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return SIZE{texto.right, texto.bottom};
  };
  const auto medeNaFonte = [&mede](HFONT fonte) {
    const HDC tela = GetDC(nullptr);
    const HGDIOBJ anterior = SelectObject(tela, fonte);
    const SIZE tamanho = mede(tela);
    SelectObject(tela, anterior);
    ReleaseDC(nullptr, tela);
    return tamanho;
  };
  const auto escala = [this](int valor) { return Parent()->Escala(valor); };
  const SIZE espaco{escala(espaco_.direita) - escala(espaco_.esquerda), escala(espaco_.baixo) - escala(Design().top)};
  const auto cabe = [espaco](SIZE texto) { return texto.cx <= espaco.cx && texto.cy <= espaco.cy; };
  auto fonte = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
  SIZE texto = medeNaFonte(fonte);
  if (!cabe(texto)) {
    win::Fonte menor =
        win::MaiorFonteQueCabe(fonte, kMenorAlturaRotulo, [&mede, &cabe](HDC dc) { return cabe(mede(dc)); });
    fonte = menor.get();
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fonte), FALSE);
    fonteReduzida_ = std::move(menor);  // the size it replaces, if one of ours, goes now
    texto = medeNaFonte(fonte);
  }
  const RECT lugar = LugarDoRotulo(Design(), espaco_, texto, escala);
  SetWindowPos(Handle(), nullptr, lugar.left, lugar.top, lugar.right - lugar.left, lugar.bottom - lugar.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

TGroupBox::TGroupBox(const TLinhaDesign& linha, TWinControl* pai) : TWinControl(linha, pai) {
  CriaJanela(L"Button", BS_GROUPBOX | WS_GROUP, WS_EX_CONTROLPARENT);
  Subclassifica(Handle(), &TGroupBox::Procedimento);
}

LRESULT CALLBACK TGroupBox::Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  auto* grupo = static_cast<TGroupBox*>(ObjetoDaJanela(janela));
  LRESULT resultado = 0;
  if (mensagem == WM_ERASEBKGND) {
    // A group box paints only its frame and caption; the area around its
    // children is ours to fill.
    RECT area;
    GetClientRect(janela, &area);
    FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
  }
  if (mensagem == WM_CLOSE) return 0;  // a group box is never closed on its own
  if (mensagem == WM_PRINTCLIENT) {
    // A themed radio button asks its parent to paint the background into the
    // button's own DC; the group box would leave its bold caption font
    // selected there, and the radio button's caption would come out bold.
    auto dc = reinterpret_cast<HDC>(wParam);
    int estado = SaveDC(dc);
    resultado = ChamaAnterior(janela, mensagem, wParam, lParam);
    RestoreDC(dc, estado);
    return resultado;
  }
  if (grupo != nullptr && grupo->MensagemDeContainer(mensagem, wParam, lParam, resultado)) return resultado;
  return ChamaAnterior(janela, mensagem, wParam, lParam);
}

}  // namespace vcl
