/*
 * Runs the panel window through which a person watches the virtual terminals and answers for them.
 * Mostra creates the window, and WM_CREATE builds the controls and starts two timers. One timer
 * has Atualiza compare the model's change counter with the last one seen and rewrite the controls
 * when it differs; the other blinks the cursor. Clicks and typed keys take the opposite way, into
 * the Rede, followed by a forced refresh. The handle janelaPainel and the hook in navegacao are
 * shared by the whole file and end together at WM_NCDESTROY, which also deletes the Painel.
 */
#include "Painel.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FormatoPainel.h"
#include "Rede.h"

namespace kova::painel {
namespace {

// Sizes are in pixels at 96 pixels per inch; Escala turns them into the
// screen's.
constexpr int kLarguraCliente = 470;
// Fits kDesign: the list of calls ends at 448 + 200 = 648, and 8 more pixels make the margin. A
// control added below it needs a larger value here.
constexpr int kAlturaCliente = 656;
constexpr int kDistanciaDaJanela = 8;  // between the program's window and the panel
// A tick costs little while nothing happens, since Atualiza returns as soon as it finds the change
// counter unmoved.
constexpr UINT kPeriodoAtualiza = 100;  // ms
constexpr UINT kPeriodoPisca = 500;     // ms
constexpr int kLinhasNaLista = 2000;    // the trace view keeps the latest ones
// CriaControles puts these in the selector at the start; SelecionaTerminal adds a further one the
// first time it is asked for.
constexpr int kTerminaisNoSeletor = 4;  // 0 to 3; others are added when addressed
constexpr COLORREF kFundoDisplay = RGB(163, 196, 120);
constexpr COLORREF kTextoDisplay = RGB(24, 40, 16);

struct ApagaObjetoGdi {
  void operator()(HGDIOBJ objeto) const { DeleteObject(objeto); }
};
using Fonte = std::unique_ptr<std::remove_pointer_t<HFONT>, ApagaObjetoGdi>;
using Pincel = std::unique_ptr<std::remove_pointer_t<HBRUSH>, ApagaObjetoGdi>;

// The terminal's texts are Windows-1252 bytes; windows speak UTF-16.
std::wstring ParaJanela(std::string_view texto) {
  // The conversion call treats a length of 0 as an error, so an empty text never reaches it. The
  // first call below only measures; the second fills the string.
  if (texto.empty()) return {};
  const int tamanho = MultiByteToWideChar(1252, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  std::wstring largo(tamanho, L'\0');
  MultiByteToWideChar(1252, 0, texto.data(), static_cast<int>(texto.size()), largo.data(), tamanho);
  return largo;
}

// The way back, for what is typed into the edit fields. A character that Windows-1252 lacks comes
// out as a similar one or as the system's default character.
std::string DaJanela(std::wstring_view texto) {
  if (texto.empty()) return {};
  const int tamanho =
      WideCharToMultiByte(1252, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0, nullptr, nullptr);
  std::string estreito(tamanho, '\0');
  WideCharToMultiByte(1252, 0, texto.data(), static_cast<int>(texto.size()), estreito.data(), tamanho, nullptr,
                      nullptr);
  return estreito;
}

std::wstring TextoDaJanela(HWND janela) {
  // One more than the length, because GetWindowTextW also writes a terminating zero; the resize
  // then cuts the string to the characters really copied.
  std::wstring texto(GetWindowTextLengthW(janela) + 1, L'\0');
  texto.resize(GetWindowTextW(janela, texto.data(), static_cast<int>(texto.size())));
  return texto;
}

// Sets a window's text only when it changes, so that nothing flickers.
void DefineTexto(HWND janela, const std::wstring& texto) {
  if (TextoDaJanela(janela) != texto) SetWindowTextW(janela, texto.c_str());
}

// One child window of the panel, as the panel's design gives it.
struct LinhaDesign {
  // 0 for labels and group boxes, which the code never looks up again; the others are found
  // through Controle.
  int id;
  const wchar_t* classe;
  const wchar_t* texto;
  DWORD estilo;
  DWORD estiloEstendido;
  // Relative to the panel's client area, in pixels at 96 per inch; CriaControles scales them.
  int left, top, width, height;
};

// Without SS_NOPREFIX an ampersand in a label would vanish and underline the character after it.
constexpr DWORD kRotulo = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kBotao = BS_PUSHBUTTON | WS_TABSTOP;
// Read-only but still a tab stop, so that the port's text can be selected and copied.
constexpr DWORD kVistaPorta = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;

// Group boxes come before what they hold, so that they lie beneath it.
constexpr LinhaDesign kDesign[] = {
    {0, L"Static", L"Terminal:", kRotulo, 0, 8, 12, 52, 16},
    {kTerminal, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 62, 8, 50, 160},
    {kComunicacao, L"Static", L"", kRotulo, 0, 124, 12, 140, 16},
    {kProtocolo, L"Static", L"", kRotulo, 0, 270, 12, 192, 16},
    {kDisplay, kClasseDisplay, L"", WS_TABSTOP, WS_EX_CLIENTEDGE, 8, 36, 454, 58},
    {kCursor, L"Static", L"", kRotulo, 0, 8, 100, 240, 16},
    {kFila, L"Static", L"", kRotulo, 0, 262, 100, 200, 16},
    {0, L"Button", L"Teclado", BS_GROUPBOX, 0, 8, 122, 226, 182},
    {0, L"Static", L"CCD:", kRotulo, 0, 18, 269, 30, 16},
    {kCcd, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 50, 265, 96, 22},
    {kEnviarCcd, L"Button", L"Enviar CCD", kBotao, 0, 150, 264, 76, 24},
    {0, L"Button", L"Leitor código de barras/CMC-7", BS_GROUPBOX, 0, 242, 122, 220, 182},
    {0, L"Static", L"Código:", kRotulo, 0, 252, 142, 100, 16},
    {kCodigo, L"ComboBox", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, 252, 160, 200, 120},
    {kLer, L"Button", L"Ler", kBotao, 0, 252, 192, 60, 26},
    {kEscLeitor, L"Button", L"ESC", kBotao, 0, 318, 192, 60, 26},
    {kTimeoutLeitor, L"Button", L"Time-out", kBotao, 0, 384, 192, 68, 26},
    {kEstadoLeitor, L"Static", L"", kRotulo, 0, 252, 228, 200, 16},
    {0, L"Static", L"Serial 1 (S):", kRotulo, 0, 8, 312, 120, 16},
    {0, L"Static", L"Serial 2 (R):", kRotulo, 0, 242, 312, 120, 16},
    {kSerial1, L"Edit", L"", kVistaPorta, WS_EX_CLIENTEDGE, 8, 330, 226, 84},
    {kSerial2, L"Edit", L"", kVistaPorta, WS_EX_CLIENTEDGE, 242, 330, 220, 84},
    {0, L"Static", L"Chamadas à biblioteca:", kRotulo, 0, 8, 426, 200, 16},
    {kLimpar, L"Button", L"Limpar", kBotao, 0, 392, 420, 70, 24},
    {kChamadas, L"ListBox", L"", LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 8,
     448, 454, 200},
};

// The keypad: 4 rows of 4 keys, each queuing its byte.
struct Tecla {
  const wchar_t* rotulo;
  // Also makes the button's identifier, kTecla plus this byte, from which Comando gets the byte
  // back. Two keys with the same byte would share an identifier.
  unsigned char byte;
};
constexpr Tecla kTeclado[4][4] = {
    {{L"1", '1'}, {L"2", '2'}, {L"3", '3'}, {L"A", 'A'}},
    {{L"4", '4'}, {L"5", '5'}, {L"6", '6'}, {L"B", 'B'}},
    {{L"7", '7'}, {L"8", '8'}, {L"9", '9'}, {L"C", 'C'}},
    {{L"ESC", kEsc}, {L"0", '0'}, {L"ENTER", kCr}, {L"D", 'D'}},
};
// The steps leave 4 pixels between keys. The last column starts at 18 + 3 * 52 = 174 and ends at
// 222, inside the group box that ends at 234; the last row ends at 140 + 3 * 30 + 26 = 256, above
// the CCD field at 265.
constexpr int kTeclaLeft = 18, kTeclaTop = 140, kTeclaLargura = 48, kTeclaAltura = 26, kTeclaPasso = 52,
              kTeclaPassoVertical = 30;

// The codes the reader's field offers: an EAN-13 (check digit 5) and a
// cheque's CMC-7 line.
constexpr const wchar_t* kCodigosExemplo[] = {L"7891234567895", L"<23707152<0180001955>508000123456:"};

// The byte a typed character queues from the keypad; 0 when it is not a key.
unsigned char ByteDaTecla(wchar_t caractere) {
  // Small a to d count as the capitals on the keys: 'b' gives 'b' - 'a' + 'A' = 'B'. The result 0
  // is free to mean "no key" because no key on the keypad has that byte.
  if (caractere >= L'0' && caractere <= L'9') return static_cast<unsigned char>(caractere);
  if (caractere >= L'A' && caractere <= L'D') return static_cast<unsigned char>(caractere);
  if (caractere >= L'a' && caractere <= L'd') return static_cast<unsigned char>(caractere - L'a' + L'A');
  if (caractere == L'\r') return kCr;
  if (caractere == 27) return kEsc;
  return 0;
}

// The one panel, or null. It stays set while the panel is merely hidden and is cleared when the
// window is destroyed.
HWND janelaPainel = nullptr;

// The program's message loop runs the dialog navigation for its own window
// only. A hook on the thread's messages, held while the panel exists, gives
// the panel its own: Tab and Shift+Tab between its controls, Space on its
// buttons, in whatever loop runs (a modal box's included).
class NavegacaoDoPainel {
 public:
  // Hooks the calling thread alone, so the object has to be made on the thread that owns the
  // panel. If the hook cannot be set, the panel works without keyboard navigation.
  NavegacaoDoPainel() : gancho_(SetWindowsHookExW(WH_GETMESSAGE, &Gancho, nullptr, GetCurrentThreadId())) {}
  ~NavegacaoDoPainel() {
    if (gancho_ != nullptr) UnhookWindowsHookEx(gancho_);
  }
  NavegacaoDoPainel(const NavegacaoDoPainel&) = delete;
  NavegacaoDoPainel& operator=(const NavegacaoDoPainel&) = delete;

 private:
  static LRESULT CALLBACK Gancho(int codigo, WPARAM wParam, LPARAM lParam) {
    auto* mensagem = reinterpret_cast<MSG*>(lParam);
    const bool tecla = mensagem->message >= WM_KEYFIRST && mensagem->message <= WM_KEYLAST;
    // Only messages being taken off the queue count: one that is just peeked at comes by again and
    // would be handled twice. IsChild leaves the keys of the program's own windows alone.
    if (codigo == HC_ACTION && wParam == PM_REMOVE && tecla && janelaPainel != nullptr &&
        IsChild(janelaPainel, mensagem->hwnd) && IsDialogMessageW(janelaPainel, mensagem)) {
      mensagem->message = WM_NULL;  // handled here: the program's loop gets nothing to do
    }
    return CallNextHookEx(nullptr, codigo, wParam, lParam);
  }

  HHOOK gancho_;
};

// Made by Mostra once the window exists, and dropped in WM_NCDESTROY.
std::unique_ptr<NavegacaoDoPainel> navegacao;

// The program's main window: of the calling thread's visible top-level
// windows, the largest (the window that carries the taskbar entry is 0x0).
struct BuscaPrincipal {
  HWND janela = nullptr;
  long area = 0;
};

// Returns TRUE in every case, since FALSE would end the enumeration before all windows were
// compared.
BOOL CALLBACK ConsideraJanela(HWND janela, LPARAM parametro) {
  auto& busca = *reinterpret_cast<BuscaPrincipal*>(parametro);
  if (janela == janelaPainel || !IsWindowVisible(janela)) return TRUE;
  // Tool windows, such as floating palettes, are no main window, however large.
  if (GetWindowLongPtrW(janela, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return TRUE;
  RECT retangulo{};
  GetWindowRect(janela, &retangulo);
  const long area = static_cast<long>(retangulo.right - retangulo.left) * (retangulo.bottom - retangulo.top);
  // Strictly greater, starting from 0: a 0x0 window can never win, and of two equal windows the
  // first one found stays.
  if (area > busca.area) busca = {janela, area};
  return TRUE;
}

// Null when the calling thread has no visible window that qualifies; AoChamarBiblioteca relies on
// this to wait.
HWND JanelaPrincipal() {
  BuscaPrincipal busca;
  EnumThreadWindows(GetCurrentThreadId(), &ConsideraJanela, reinterpret_cast<LPARAM>(&busca));
  return busca.janela;
}

// The screen's vertical pixels per inch, with 96 standing in when the system reports none.
int DpiDaTela() {
  const HDC tela = GetDC(nullptr);
  const int dpi = GetDeviceCaps(tela, LOGPIXELSY);
  ReleaseDC(nullptr, tela);
  return dpi > 0 ? dpi : 96;
}

// Beside the program's window: to its right when the panel fits there, else
// to its left, else at the right edge of the screen; always on screen.
POINT PosicaoDoPainel(HWND principal, SIZE tamanho) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // With no program window this picks the primary monitor. The work area leaves out the taskbar.
  GetMonitorInfoW(MonitorFromWindow(principal, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT area = monitor.rcWork;
  // An empty rectangle at the corner of the work area, so that without a program window the
  // panel's top falls at the top of the screen.
  RECT janela{area.left, area.top, area.left, area.top};
  if (principal != nullptr) GetWindowRect(principal, &janela);

  // With a work area from 0 to 1920 and a panel 480 wide, a window from 100 to 900 puts the panel
  // at 908. A window from 700 to 1500 would put its right edge at 1988, so it goes to the left
  // instead, at 700 - 8 - 480 = 212.
  LONG left = janela.right + kDistanciaDaJanela;
  if (principal == nullptr || left + tamanho.cx > area.right) {
    const LONG aEsquerda = janela.left - kDistanciaDaJanela - tamanho.cx;
    left = principal != nullptr && aEsquerda >= area.left ? aEsquerda : area.right - tamanho.cx;
  }
  const LONG top = std::min(janela.top, area.bottom - tamanho.cy);
  // The left and top limits are applied last, so that a panel larger than the work area still
  // shows its title bar and can be moved.
  return POINT{std::max(left, area.left), std::max(top, area.top)};
}

class Painel {
 public:
  // Keeps only a reference: the Rede must outlive the window, whose timers go on reading it.
  explicit Painel(Rede& rede) : rede_(rede) {}
  Painel(const Painel&) = delete;
  Painel& operator=(const Painel&) = delete;

  static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ProcedimentoDisplay(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);

  // Looks at the model; with forcar, even when nothing changed in it.
  void Atualiza(bool forcar = false);

 private:
  LRESULT Trata(UINT mensagem, WPARAM wParam, LPARAM lParam);
  void CriaControles();
  HWND Controle(int id) const { return GetDlgItem(janela_, id); }
  // At 144 pixels per inch 8 becomes 12. Negative values work too, so the font heights go through
  // here: -18 becomes -27.
  int Escala(int valor) const { return MulDiv(valor, dpi_, 96); }

  void Comando(int id, int notificacao);
  void Enfileira(std::string_view bytes);
  void Tecla(wchar_t caractere);
  void SelecionaTerminal(int terminal);
  int TerminalEscolhido() const;

  void SegueTerminal();
  void AtualizaDisplay(const Terminal& terminal);
  void AtualizaPorta(int id, const Terminal& terminal, char porta);
  void AcrescentaChamadas();
  void PintaDisplay(HWND display, HDC dc) const;

  Rede& rede_;
  HWND janela_ = nullptr;
  int dpi_ = 96;
  // Controls do not own the fonts they are given, so these must last as long as the child windows
  // do. They are freed with the Painel, at a point where the children are already gone.
  Fonte fonteTexto_;
  Fonte fonteFixa_;
  Fonte fonteDisplay_;
  Pincel fundoDisplay_;

  int terminal_ = 0;
  // The model's change counter at the last refresh; Atualiza compares it for equality only.
  std::uint64_t alteracoesVistas_ = 0;
  // How many calls the list has taken in, counted like TotalChamadas and not by position in the
  // trace.
  std::uint64_t chamadasVistas_ = 0;
  // The terminal the program last turned to, as SegueTerminal saw it. It differs from terminal_
  // once someone chooses another by hand.
  int ultimoTerminalVisto_ = -1;
  // From here to piscaAceso_ is what the display shows now. PintaDisplay draws from these copies,
  // so a repaint does not ask the model.
  std::array<std::string, 2> linhas_;
  int linhaCursor_ = 1;
  int colunaCursor_ = 0;
  int estiloCursor_ = Terminal::kCursorNormal;
  bool piscaAceso_ = true;
  HWND foco_ = nullptr;  // the child that had the focus when the panel was left
};

// A negative height asks for characters of that size, without the font's internal leading.
Fonte CriaFonte(int altura, int peso, DWORD familia, const wchar_t* nome) {
  return Fonte(CreateFontW(altura, 0, 0, 0, peso, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, familia, nome));
}

// This DLL, whose window classes the panel uses.
HINSTANCE Modulo() {
  // Looks the module up by the address of this very function, because a null module name would
  // give the program's executable. The reference count is left alone, so there is nothing to
  // release.
  HMODULE modulo = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Modulo), &modulo);
  return modulo;
}

void RegistraClasses() {
  HINSTANCE modulo = Modulo();
  WNDCLASSEXW existente{};
  existente.cbSize = sizeof existente;
  // The classes outlive a closed panel, so a second panel finds them registered and stops here.
  if (GetClassInfoExW(modulo, kClasse, &existente)) return;

  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = &Painel::Procedimento;
  classe.hInstance = modulo;
  classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  classe.lpszClassName = kClasse;
  RegisterClassExW(&classe);

  classe.lpfnWndProc = &Painel::ProcedimentoDisplay;
  // PintaDisplay fills the whole client area itself; a background brush would erase it first and
  // make every repaint flicker.
  classe.hbrBackground = nullptr;
  classe.lpszClassName = kClasseDisplay;
  RegisterClassExW(&classe);
}

HWND CriaPainel(Rede& rede, HWND principal) {
  RegistraClasses();
  // A tool window owned by the program's window: no taskbar entry of its
  // own (Wine's taskbar lists every unowned window, tool windows included),
  // kept above the program's window and gone with it.
  constexpr DWORD kEstilo = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  // WS_EX_CONTROLPARENT lets the dialog navigation step into the panel's child controls.
  constexpr DWORD kEstiloEstendido = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
  // The window takes the object over at WM_NCCREATE and deletes it at
  // WM_NCDESTROY.
  auto painel = std::make_unique<Painel>(rede);
  // Passes the address of the unique_ptr, not the object. If creation fails before WM_NCCREATE,
  // the pointer here still owns the Painel and frees it; after that the window does. The window
  // starts with no size and hidden; Mostra shows it once it has its place.
  HWND janela = CreateWindowExW(kEstiloEstendido, kClasse, L"Painel do terminal virtual KOVA", kEstilo,
                                CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, principal, nullptr, Modulo(), &painel);
  if (janela == nullptr) return nullptr;

  const int dpi = DpiDaTela();
  RECT retangulo{0, 0, MulDiv(kLarguraCliente, dpi, 96), MulDiv(kAlturaCliente, dpi, 96)};
  // Turns the wanted client size into the window's outer size, adding caption and borders.
  AdjustWindowRectEx(&retangulo, kEstilo, FALSE, kEstiloEstendido);
  const SIZE tamanho{retangulo.right - retangulo.left, retangulo.bottom - retangulo.top};
  const POINT posicao = PosicaoDoPainel(principal, tamanho);
  SetWindowPos(janela, nullptr, posicao.x, posicao.y, tamanho.cx, tamanho.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  return janela;
}

// True for the value "1" and nothing else: an unset variable gives length 0, and "10" gives length
// 2.
bool PedidoNoAmbiente() {
  std::array<wchar_t, 4> valor{};
  const DWORD tamanho = GetEnvironmentVariableW(kVariavelAmbiente, valor.data(), static_cast<DWORD>(valor.size()));
  return tamanho == 1 && valor[0] == L'1';
}

// Null before WM_NCCREATE has stored the pointer and after WM_NCDESTROY has cleared it, so callers
// inside window procedures check it.
Painel* PainelDaJanela(HWND janela) { return reinterpret_cast<Painel*>(GetWindowLongPtrW(janela, GWLP_USERDATA)); }

LRESULT CALLBACK Painel::Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  if (mensagem == WM_NCCREATE) {
    auto* dono = static_cast<std::unique_ptr<Painel>*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Ownership passes to the window here, before anything that could fail; from now on only
    // WM_NCDESTROY deletes the object.
    Painel* painel = dono->release();
    painel->janela_ = janela;
    SetWindowLongPtrW(janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(painel));
  }
  Painel* painel = PainelDaJanela(janela);
  // Some messages come before WM_NCCREATE, such as the one asking for size limits, and find no
  // object yet.
  if (painel == nullptr) return DefWindowProcW(janela, mensagem, wParam, lParam);
  if (mensagem == WM_NCDESTROY) {
    // Cleared before the object is deleted, so that a later message finds null and not a dead
    // pointer.
    SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
    // Mostra sets janelaPainel only after creation succeeds, so a window that fails halfway does
    // not match and leaves the shared state alone.
    if (janelaPainel == janela) {
      janelaPainel = nullptr;
      navegacao.reset();
    }
    delete painel;
    return DefWindowProcW(janela, mensagem, wParam, lParam);
  }
  // Nothing may escape into the program's message loop.
  try {
    return painel->Trata(mensagem, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(janela, mensagem, wParam, lParam);
  }
}

LRESULT CALLBACK Painel::ProcedimentoDisplay(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  // The display stores no pointer of its own and reaches the Painel through its parent, so it has
  // to be a direct child of the panel.
  Painel* painel = PainelDaJanela(GetParent(janela));
  switch (mensagem) {
    case WM_PAINT: {
      PAINTSTRUCT pintura;
      // Needed even when there is no panel to draw: without BeginPaint the area stays invalid and
      // WM_PAINT keeps coming.
      HDC dc = BeginPaint(janela, &pintura);
      if (painel != nullptr) painel->PintaDisplay(janela, dc);
      EndPaint(janela, &pintura);
      return 0;
    }
    // Draws into a device context supplied by the sender, so there is no BeginPaint or EndPaint
    // here.
    case WM_PRINTCLIENT:
      if (painel != nullptr) painel->PintaDisplay(janela, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(janela);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The frame drawn by PintaDisplay depends on the focus, so gaining or losing it calls for a
      // repaint.
      InvalidateRect(janela, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE: {
      // Every key is the keypad's (ENTER and ESC included) but Tab, which
      // moves on to the next control.
      const auto* tecla = reinterpret_cast<const MSG*>(lParam);
      if (tecla != nullptr && tecla->wParam == VK_TAB) return DLGC_WANTCHARS;
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    }
    case WM_CHAR:
      if (painel != nullptr) painel->Tecla(static_cast<wchar_t>(wParam));
      return 0;
  }
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

LRESULT Painel::Trata(UINT mensagem, WPARAM wParam, LPARAM lParam) {
  switch (mensagem) {
    case WM_CREATE:
      // The controls come first, because Atualiza writes into them; the forced refresh then fills
      // them without waiting for the first tick.
      CriaControles();
      SetTimer(janela_, kAtualiza, kPeriodoAtualiza, nullptr);
      SetTimer(janela_, kPisca, kPeriodoPisca, nullptr);
      Atualiza(true);
      return 0;
    case WM_TIMER:
      if (wParam == kAtualiza) {
        Atualiza();
      } else if (wParam == kPisca) {
        piscaAceso_ = !piscaAceso_;
        // A normal cursor looks the same in both phases, so only a blinking one costs a repaint.
        if (estiloCursor_ == Terminal::kCursorPiscante) InvalidateRect(Controle(kDisplay), nullptr, FALSE);
      }
      return 0;
    case WM_COMMAND:
      Comando(LOWORD(wParam), HIWORD(wParam));
      return 0;
    // Reached when the panel itself has the focus and not one of its children; the key still goes
    // to the keypad.
    case WM_CHAR:
      Tecla(static_cast<wchar_t>(wParam));
      return 0;
    // A task-modal message box of the program disables every top-level
    // window of the thread; the panel stays usable under it.
    case WM_ENABLE:
      // Enabling the window sends WM_ENABLE again, this time with a non-zero wParam, so it does
      // not loop.
      if (!wParam) EnableWindow(janela_, TRUE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND foco = GetFocus();
        // Remembers only the panel's own children, so that coming back never sends the focus to a
        // foreign window.
        if (foco != nullptr && IsChild(janela_, foco)) foco_ = foco;
      } else {
        SetFocus(foco_ != nullptr && IsWindow(foco_) ? foco_ : Controle(kDisplay));
      }
      return 0;
    case WM_CLOSE:  // only hides: the panel comes back with KovaSim_MostraPainel
      ShowWindow(janela_, SW_HIDE);
      return 0;
  }
  return DefWindowProcW(janela_, mensagem, wParam, lParam);
}

void Painel::CriaControles() {
  // Must come before any use of Escala, which would otherwise work with the initial 96.
  dpi_ = DpiDaTela();
  fonteTexto_ = CriaFonte(Escala(-11), FW_NORMAL, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
  fonteFixa_ = CriaFonte(Escala(-12), FW_NORMAL, FIXED_PITCH | FF_MODERN, L"Courier New");
  fonteDisplay_ = CriaFonte(Escala(-18), FW_BOLD, FIXED_PITCH | FF_MODERN, L"Courier New");
  fundoDisplay_ = Pincel(CreateSolidBrush(kFundoDisplay));

  const HINSTANCE modulo = Modulo();
  auto cria = [&](const LinhaDesign& linha) {
    HWND controle = CreateWindowExW(linha.estiloEstendido, linha.classe, linha.texto,
                                    linha.estilo | WS_CHILD | WS_VISIBLE, Escala(linha.left), Escala(linha.top),
                                    Escala(linha.width), Escala(linha.height), janela_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(linha.id)), modulo, nullptr);
    // The two port views and the list of calls get the fixed-width font so that their columns line
    // up.
    const bool fixa = linha.id == kSerial1 || linha.id == kSerial2 || linha.id == kChamadas;
    SendMessageW(controle, WM_SETFONT, reinterpret_cast<WPARAM>(fixa ? fonteFixa_.get() : fonteTexto_.get()), FALSE);
  };
  for (const auto& linha : kDesign) cria(linha);
  for (int linha = 0; linha < 4; ++linha) {
    for (int coluna = 0; coluna < 4; ++coluna) {
      const auto& tecla = kTeclado[linha][coluna];
      // The key '7' gets the identifier kTecla + 55, and a click on it queues the byte 55.
      cria({kTecla + tecla.byte, L"Button", tecla.rotulo, kBotao, 0, kTeclaLeft + coluna * kTeclaPasso,
            kTeclaTop + linha * kTeclaPassoVertical, kTeclaLargura, kTeclaAltura});
    }
  }

  // Each call adds a terminal and also selects it, hence the extra call that goes back to terminal
  // 0.
  for (int terminal = 0; terminal < kTerminaisNoSeletor; ++terminal) SelecionaTerminal(terminal);
  SelecionaTerminal(0);
  for (const wchar_t* codigo : kCodigosExemplo)
    SendMessageW(Controle(kCodigo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(codigo));
  SendMessageW(Controle(kCodigo), CB_SETCURSEL, 0, 0);
  // A list box does not measure its lines; without an extent the horizontal scroll bar would not
  // appear and long calls would be cut off.
  SendMessageW(Controle(kChamadas), LB_SETHORIZONTALEXTENT, Escala(900), 0);
}

// Handles the children's notifications. A change of terminal returns early and leaves the focus on
// the selector, so that the arrow keys can go on through the list.
void Painel::Comando(int id, int notificacao) {
  if (id == kTerminal) {
    if (notificacao == CBN_SELCHANGE) {
      terminal_ = TerminalEscolhido();
      Atualiza(true);
    }
    return;
  }
  // Drops the other notifications of fields and lists, such as a change of text or focus.
  if (notificacao != BN_CLICKED) return;
  // The 256 identifiers from kTecla on stand for the byte values 0 to 255, so no other control may
  // have an identifier in that range.
  if (id >= kTecla && id < kTecla + 256) {
    Enfileira(std::string(1, static_cast<char>(id - kTecla)));
  } else {
    switch (id) {
      case kEnviarCcd:
        // Queues the whole field in one go and leaves its text there for sending again.
        Enfileira(DaJanela(TextoDaJanela(Controle(kCcd))));
        break;
      case kLer:
        rede_.Leitura(terminal_, DaJanela(TextoDaJanela(Controle(kCodigo))));
        break;
      case kEscLeitor:
        rede_.TeclaEsc(terminal_);
        break;
      case kTimeoutLeitor:
        rede_.TimeoutLeitor(terminal_);
        break;
      case kLimpar:
        // Empties the list alone, not the model's trace. chamadasVistas_ keeps its value, so the
        // refresh below does not bring the old calls back.
        SendMessageW(Controle(kChamadas), LB_RESETCONTENT, 0, 0);
        break;
      // An identifier that no case names changes nothing, not even the focus.
      default:
        return;
    }
    Atualiza(true);
  }
  // After a click on any button the computer's keyboard types into the
  // keypad again.
  if (GetActiveWindow() == janela_) SetFocus(Controle(kDisplay));
}

void Painel::Enfileira(std::string_view bytes) {
  rede_.EnfileiraBytes(terminal_, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  Atualiza(true);
}

// A character that is not on the keypad is dropped here without touching the queue.
void Painel::Tecla(wchar_t caractere) {
  const unsigned char byte = ByteDaTecla(caractere);
  if (byte != 0) Enfileira(std::string(1, static_cast<char>(byte)));
}

// Shows `terminal` in the selector, adding it when it is not there yet.
void Painel::SelecionaTerminal(int terminal) {
  HWND seletor = Controle(kTerminal);
  const std::wstring texto = std::to_wstring(terminal);
  // Compares whole texts, so terminal 1 is not taken for 10; -1 searches from the top of the list.
  auto indice = SendMessageW(seletor, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(texto.c_str()));
  if (indice == CB_ERR) {
    indice = SendMessageW(seletor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texto.c_str()));
    // The item carries the terminal's number because its place may differ: terminal 7, added after
    // 0 to 3, stands at index 4.
    SendMessageW(seletor, CB_SETITEMDATA, indice, terminal);
  }
  // Selecting from code sends no CBN_SELCHANGE, so Comando does not run and terminal_ has to be
  // set here.
  SendMessageW(seletor, CB_SETCURSEL, indice, 0);
  terminal_ = terminal;
}

int Painel::TerminalEscolhido() const {
  HWND seletor = Controle(kTerminal);
  const auto indice = SendMessageW(seletor, CB_GETCURSEL, 0, 0);
  // With nothing selected, the current terminal stays.
  return indice == CB_ERR ? terminal_ : static_cast<int>(SendMessageW(seletor, CB_GETITEMDATA, indice, 0));
}

// The selector follows the program when it turns to another terminal; a
// terminal chosen by hand stays until then.
void Painel::SegueTerminal() {
  const int ultimo = rede_.UltimoTerminal();
  // Compares with the last terminal the program used and not with the one on show; otherwise the
  // next refresh would undo a choice made by hand.
  if (ultimo == ultimoTerminalVisto_) return;
  ultimoTerminalVisto_ = ultimo;
  if (ultimo >= 0) SelecionaTerminal(ultimo);
}

void Painel::Atualiza(bool forcar) {
  if (!forcar && rede_.Alteracoes() == alteracoesVistas_) return;
  alteracoesVistas_ = rede_.Alteracoes();

  // Has to come before Consulta, because it may change terminal_.
  SegueTerminal();
  const Terminal& terminal = rede_.Consulta(terminal_);
  DefineTexto(Controle(kComunicacao), rede_.ComunicacaoAberta() ? L"Comunicação: aberta" : L"Comunicação: fechada");
  DefineTexto(Controle(kProtocolo), L"Protocolo: " + ParaJanela(TextoDoProtocolo(rede_.Protocolo())));
  AtualizaDisplay(terminal);
  DefineTexto(Controle(kFila), L"Fila de recepção: " + std::to_wstring(terminal.Pendentes()));
  DefineTexto(Controle(kEstadoLeitor), terminal.LeitorArmado() ? L"Leitor armado" : L"Leitor não armado");
  AtualizaPorta(kSerial1, terminal, Terminal::kSerial1);
  AtualizaPorta(kSerial2, terminal, Terminal::kSerial2);
  AcrescentaChamadas();
}

// Repaints only when a line or the cursor differs from the copies held here, since Atualiza also
// runs for changes elsewhere in the model.
void Painel::AtualizaDisplay(const Terminal& terminal) {
  const std::array<std::string, 2> linhas{terminal.Linha(1), terminal.Linha(2)};
  const bool mudou = linhas != linhas_ || terminal.LinhaCursor() != linhaCursor_ ||
                     terminal.ColunaCursor() != colunaCursor_ || terminal.EstiloCursor() != estiloCursor_;
  if (!mudou) return;
  linhas_ = linhas;
  linhaCursor_ = terminal.LinhaCursor();
  colunaCursor_ = terminal.ColunaCursor();
  estiloCursor_ = terminal.EstiloCursor();
  // A cursor that has just moved shows at once, not up to half a second later.
  piscaAceso_ = true;
  // The window's text repeats the two lines for whoever reads it; the drawing itself comes from
  // linhas_.
  DefineTexto(Controle(kDisplay), ParaJanela(linhas_[0] + "\r\n" + linhas_[1]));
  DefineTexto(Controle(kCursor), L"Cursor: linha " + std::to_wstring(linhaCursor_) + L", coluna " +
                                     std::to_wstring(colunaCursor_) +
                                     (estiloCursor_ == Terminal::kCursorPiscante ? L", piscante" : L", normal"));
  InvalidateRect(Controle(kDisplay), nullptr, FALSE);
}

void Painel::AtualizaPorta(int id, const Terminal& terminal, char porta) {
  HWND vista = Controle(id);
  const std::wstring texto = ParaJanela(TextoDaPorta(terminal.Serial(porta)));
  // Leaving an unchanged view alone keeps the place someone scrolled to and the text they
  // selected.
  if (TextoDaJanela(vista) == texto) return;
  SetWindowTextW(vista, texto.c_str());
  // Setting the text puts the caret at the start; an empty selection at the end, scrolled into
  // view, shows the latest bytes.
  SendMessageW(vista, EM_SETSEL, texto.size(), texto.size());
  SendMessageW(vista, EM_SCROLLCARET, 0, 0);
}

// Adds the calls recorded since the last look, newest last and in view.
void Painel::AcrescentaChamadas() {
  const auto& chamadas = rede_.Chamadas();
  const std::uint64_t novas = rede_.TotalChamadas() - chamadasVistas_;
  chamadasVistas_ = rede_.TotalChamadas();
  // The trace may hold fewer calls than were counted. With 300 new calls but 200 still in the
  // trace, 200 are added; with 5000 of both, only the last 2000.
  const std::size_t quantas =
      static_cast<std::size_t>(std::min<std::uint64_t>({novas, chamadas.size(), kLinhasNaLista}));
  if (quantas == 0) return;

  HWND lista = Controle(kChamadas);
  // Drawing is off while lines come and go, or the list would repaint for each one. Turning it on
  // again does not repaint by itself, hence the InvalidateRect at the end.
  SendMessageW(lista, WM_SETREDRAW, FALSE, 0);
  for (std::size_t i = chamadas.size() - quantas; i < chamadas.size(); ++i) {
    const std::wstring linha = ParaJanela(LinhaDaChamada(chamadas[i]));
    SendMessageW(lista, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(linha.c_str()));
  }
  auto total = SendMessageW(lista, LB_GETCOUNT, 0, 0);
  // The oldest lines go first: 1900 shown and 300 added make 2200, so 200 leave from the top.
  // After the loop total is the real count, which the next line uses to find the last one.
  for (; total > kLinhasNaLista; --total) SendMessageW(lista, LB_DELETESTRING, 0, 0);
  SendMessageW(lista, LB_SETTOPINDEX, total - 1, 0);
  SendMessageW(lista, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(lista, nullptr, TRUE);
}

// The display as an LCD: the two lines in a grid of fixed cells, the cursor
// under its cell (a block that blinks for the blinking style).
void Painel::PintaDisplay(HWND display, HDC dc) const {
  RECT cliente{};
  GetClientRect(display, &cliente);
  FillRect(dc, &cliente, fundoDisplay_.get());
  const HGDIOBJ anterior = SelectObject(dc, fonteDisplay_.get());
  TEXTMETRICW medidas{};
  GetTextMetricsW(dc, &medidas);
  // The font's average width, narrowed when the window is too small. With 40 columns and 450
  // pixels, a cell is at most (450 - 8) / 40 = 11 wide; the grid then takes 440 and starts at 5.
  const int largura = std::max<int>(1, std::min<int>(medidas.tmAveCharWidth, (cliente.right - 8) / Terminal::kColunas));
  const int altura = medidas.tmHeight;
  const int left = (cliente.right - largura * Terminal::kColunas) / 2;
  const int top = (cliente.bottom - altura * Terminal::kLinhas) / 2;

  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextoDisplay);
  // Gives every character the same advance, so that each stands in its cell and the cursor's
  // arithmetic below holds. The text must not be longer than this array.
  const std::vector<INT> passos(Terminal::kColunas, largura);
  for (int linha = 0; linha < Terminal::kLinhas; ++linha) {
    const std::wstring texto = ParaJanela(linhas_[linha]);
    ExtTextOutW(dc, left, top + linha * altura, 0, nullptr, texto.c_str(), static_cast<UINT>(texto.size()),
                passos.data());
  }

  // A column beyond the last cell shows no cursor.
  if (colunaCursor_ < Terminal::kColunas) {
    // Lines count from 1 and columns from 0, so only the line has 1 taken off.
    RECT celula{left + colunaCursor_ * largura, top + (linhaCursor_ - 1) * altura,
                left + (colunaCursor_ + 1) * largura, top + linhaCursor_ * altura};
    if (estiloCursor_ == Terminal::kCursorPiscante) {
      if (piscaAceso_) InvertRect(dc, &celula);
    } else {
      // The normal cursor is a bar at the foot of the cell, an eighth of its height but at least 2
      // pixels: 4 for a cell of 32, 2 for one of 12.
      celula.top = celula.bottom - std::max(2, altura / 8);
      InvertRect(dc, &celula);
    }
  }
  if (GetFocus() == display) {
    RECT foco = cliente;
    InflateRect(&foco, -2, -2);
    DrawFocusRect(dc, &foco);
  }
  // The device context belongs to the caller and must not keep a font that the Painel will delete.
  SelectObject(dc, anterior);
}

}  // namespace

// Runs at library calls, so the cheap test for an existing panel comes first. A panel hidden by
// its close button still exists and is not brought back here.
void AoChamarBiblioteca(Rede& rede) {
  if (janelaPainel != nullptr || !PedidoNoAmbiente()) return;
  HWND principal = JanelaPrincipal();
  if (principal == nullptr) return;  // not the user-interface thread, or no window yet
  Mostra(rede);
}

// Creates the panel on the first call and later only shows it again, without taking the focus from
// the program. Returns null when the window could not be created.
HWND Mostra(Rede& rede) {
  if (janelaPainel == nullptr) janelaPainel = CriaPainel(rede, JanelaPrincipal());
  if (janelaPainel == nullptr) return nullptr;
  // Only after the window exists: WM_NCDESTROY is what releases the hook, so with no window
  // nothing would.
  if (navegacao == nullptr) navegacao = std::make_unique<NavegacaoDoPainel>();
  ShowWindow(janelaPainel, SW_SHOWNOACTIVATE);
  PainelDaJanela(janelaPainel)->Atualiza(true);
  return janelaPainel;
}

void Fecha() {
  // WM_NCDESTROY arrives before DestroyWindow returns, and Procedimento there clears the handle,
  // drops the hook and deletes the object, so nothing is left to do here. Without a panel the call
  // does nothing.
  if (janelaPainel != nullptr) DestroyWindow(janelaPainel);
}

}  // namespace kova::painel
