// The panel's window: its window procedure, its controls and what each of
// them does.
#include "JanelaPainel.h"

#include <commdlg.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "ArquivoDoRastro.h"
#include "BibliotecaDoSistema.h"
#include "CaminhoDoModulo.h"
#include "DataDeAgora.h"
#include "DesignPainel.h"
#include "DisplayLcd.h"
#include "FormatoPainel.h"
#include "LugarDoPainel.h"
#include "ObjetoDaJanela.h"
#include "Protocolo.h"
#include "ReproducaoNoProcesso.h"
#include "Texto1252.h"
#include "TextoDoErro.h"
#include "TextoJanela.h"
#include "VersaoDoArquivo.h"

namespace kova::painel {
namespace {

constexpr UINT kPeriodoAtualiza = 100;  // ms
constexpr UINT kPeriodoPisca = 500;     // ms
constexpr int kTerminaisNoSeletor = 4;  // 0 to 3; others are added when addressed
constexpr int kLarguraDaLista = 900;    // the trace view scrolls sideways up to this, at 96 pixels per inch

// The byte a typed character queues from the keypad; 0 when it is not a key.
unsigned char ByteDaTecla(wchar_t caractere) {
  if (caractere >= L'0' && caractere <= L'9') return static_cast<unsigned char>(caractere);
  if (caractere >= L'A' && caractere <= L'D') return static_cast<unsigned char>(caractere);
  if (caractere >= L'a' && caractere <= L'd') return static_cast<unsigned char>(caractere - L'a' + L'A');
  if (caractere == L'\r') return device::kCr;
  if (caractere == 27) return device::kEsc;
  return 0;
}

// The Save and Open dialogs' choice of files.
constexpr wchar_t kFiltroDeGravacoes[] =
    L"Gravações (*.txt)\0*.txt\0Todos os arquivos (*.*)\0*.*\0";

SYSTEMTIME HoraLocal() {
  SYSTEMTIME agora{};
  GetLocalTime(&agora);
  return agora;
}

// When the library was loaded, the moment a saved session begins (only
// read from the clock here, at the loading: written out when saved).
const SYSTEMTIME kCarga = HoraLocal();

std::wstring NomeDoArquivo(const std::wstring& caminho) { return caminho.substr(caminho.rfind(L'\\') + 1); }

// A saved session's header: this library both answered the calls and
// wrote them down.
formato::Cabecalho CabecalhoDaSessao() {
  const std::wstring biblioteca = win::CaminhoDoModulo(Modulo());
  formato::Cabecalho cabecalho;
  cabecalho.versaoBiblioteca = win::VersaoDoArquivo(biblioteca);
  cabecalho.versaoGravador = cabecalho.versaoBiblioteca;
  cabecalho.data = win::TextoDaData(kCarga);
  cabecalho.biblioteca = win::DaJanela(biblioteca);
  cabecalho.programa = win::DaJanela(NomeDoArquivo(win::CaminhoDoModulo(nullptr)));
  return cabecalho;
}

}  // namespace

HINSTANCE Modulo() {
  HMODULE modulo = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Modulo), &modulo);
  return modulo;
}

Painel* PainelDaJanela(HWND janela) { return win::ObjetoDaJanela<Painel>(janela); }

LRESULT CALLBACK Painel::Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  // At WM_NCCREATE the window takes the object over from its creator's
  // std::unique_ptr, whose address is CreateWindowExW's last argument.
  Painel* aoCriar = nullptr;
  if (mensagem == WM_NCCREATE)
    aoCriar = static_cast<std::unique_ptr<Painel>*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)->release();
  Painel* painel = win::ObjetoDaJanela(janela, mensagem, aoCriar);
  if (painel == nullptr) return DefWindowProcW(janela, mensagem, wParam, lParam);
  if (mensagem == WM_NCCREATE) painel->janela_ = janela;
  if (mensagem == WM_NCDESTROY) {
    HWND esperada = janela;
    janelaPainel.compare_exchange_strong(esperada, nullptr);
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

LRESULT Painel::Trata(UINT mensagem, WPARAM wParam, LPARAM lParam) {
  switch (mensagem) {
    case WM_CREATE:
      navegacao_ = std::make_unique<NavegacaoDoPainel>(janela_);
      CriaControles();
      SetTimer(janela_, kAtualiza, kPeriodoAtualiza, nullptr);
      SetTimer(janela_, kPisca, kPeriodoPisca, nullptr);
      Atualiza(true);
      return 0;
    case WM_TIMER:
      if (wParam == kAtualiza) {
        Atualiza();
      } else if (wParam == kPisca) {
        PiscaDisplay(Controle(kDisplay));
      }
      return 0;
    case WM_COMMAND:
      Comando(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CHAR:  // from the panel and from its display
      Tecla(static_cast<wchar_t>(wParam));
      return 0;
    // A task-modal message box of the program disables every top-level
    // window of the thread; the panel stays usable under it.
    case WM_ENABLE:
      if (!wParam) EnableWindow(janela_, TRUE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND foco = GetFocus();
        if (foco != nullptr && IsChild(janela_, foco)) foco_ = foco;
      } else {
        SetFocus(foco_ != nullptr && IsWindow(foco_) ? foco_ : Controle(kDisplay));
      }
      return 0;
    case WM_CLOSE:  // only hides: the panel comes back with KovaSim_MostraPainel
      ShowWindow(janela_, SW_HIDE);
      return 0;
    case WM_EXITSIZEMOVE: {  // the operator has moved the panel: its place for the next run
      RECT retangulo{};
      GetWindowRect(janela_, &retangulo);
      LembraLugar({POINT{retangulo.left, retangulo.top}, forma_});
      return 0;
    }
    case kMensagemAtualiza:
      Atualiza(true);
      return 0;
    case kMensagemFecha:
      DestroyWindow(janela_);
      return 0;
  }
  return DefWindowProcW(janela_, mensagem, wParam, lParam);
}

void Painel::CriaControles() {
  dpi_ = win::DpiDaTela();
  fonteTexto_ = win::CriaFonte(L"MS Sans Serif", Escala(-11), FW_NORMAL);
  fonteFixa_ = win::CriaFonte(L"Courier New", Escala(-12), FW_NORMAL, FIXED_PITCH | FF_MODERN);

  const HINSTANCE modulo = Modulo();
  for (const LinhaDesign& linha : DesignPainel()) {
    HWND controle = CreateWindowExW(linha.estiloEstendido, linha.classe, linha.texto,
                                    linha.estilo | WS_CHILD | WS_VISIBLE, Escala(linha.left), Escala(linha.top),
                                    Escala(linha.width), Escala(linha.height), janela_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(linha.id)), modulo, nullptr);
    const HFONT fonte = linha.fonte == FonteDoControle::Fixa ? fonteFixa_.get() : fonteTexto_.get();
    SendMessageW(controle, WM_SETFONT, reinterpret_cast<WPARAM>(fonte), FALSE);
    controles_.push_back({controle, &linha});
  }

  for (int terminal = 0; terminal < kTerminaisNoSeletor; ++terminal) SelecionaTerminal(terminal);
  SelecionaTerminal(0);
  for (const wchar_t* codigo : CodigosDeExemplo())
    SendMessageW(Controle(kCodigo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(codigo));
  SendMessageW(Controle(kCodigo), CB_SETCURSEL, 0, 0);
  for (const OpcaoDeRitmo& opcao : RitmosDaReproducao())
    SendMessageW(Controle(kRitmo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(opcao.texto));
  SendMessageW(Controle(kRitmo), CB_SETCURSEL, 0, 0);
  SendMessageW(Controle(kChamadas), LB_SETHORIZONTALEXTENT, Escala(kLarguraDaLista), 0);
}

void Painel::Comando(int id, int notificacao) {
  if (id == kSalvar || id == kAbrir) {
    // The Save and Open dialogs, and the boxes that name a file they could
    // not use, are modal loops: they never run under the model's lock
    // (Rede.h), so the program's calls go on while they are open.
    if (notificacao != BN_CLICKED) return;
    if (id == kSalvar) {
      Salva();
    } else {
      Abre();
    }
  } else if (!ComandoNoModelo(id, notificacao)) {
    return;
  }
  // After a click on any button the computer's keyboard types into the
  // keypad again.
  if (GetActiveWindow() == janela_) SetFocus(Controle(kDisplay));
}

bool Painel::ComandoNoModelo(int id, int notificacao) {
  const auto trava = rede_.Trava();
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
  } else {
    switch (id) {
      case kEnviarCcd:
        Enfileira(win::DaJanela(win::TextoDaJanela(Controle(kCcd))));
        break;
      case kLer:
        rede_.Leitura(terminal_, win::DaJanela(win::TextoDaJanela(Controle(kCodigo))));
        break;
      case kEscLeitor:
        rede_.TeclaEsc(terminal_);
        break;
      case kTimeoutLeitor:
        rede_.TimeoutLeitor(terminal_);
        break;
      case kLimpar:
        SendMessageW(Controle(kChamadas), LB_RESETCONTENT, 0, 0);
        serieDaLista_ = {};
        linhasEmCurso_ = 0;
        break;
      case kForma:
        DefineForma(forma_ == Forma::Completa ? Forma::Compacta : Forma::Completa);
        break;
      case kPresente:
        rede_.DefinePresente(terminal_, Marcado(kPresente));
        break;
      case kRuido:
        rede_.DefineRuido(terminal_, Marcado(kRuido) ? ValorDoRuido() : 0);
        break;
      case kPausa:
        rede_.EnfileiraPausa(terminal_, NumeroDoCampo(kLeiturasPausa));
        break;
      case kRecusar:
        rede_.RecusaSerial(NumeroDoCampo(kEnesimaRecusa));
        break;
      case kAplicarCusto:
        rede_.DefineCustoChamada(static_cast<std::uint32_t>(NumeroDoCampo(kCusto)));
        break;
      case kEncerrar:
        rede_.EncerraReproducao();
        break;
      default:
        return false;
    }
    Atualiza(true);
  }
  return true;
}

void Painel::Enfileira(std::string_view bytes) {
  const auto trava = rede_.Trava();
  rede_.EnfileiraBytes(terminal_, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  Atualiza(true);
}

void Painel::Tecla(wchar_t caractere) {
  const unsigned char byte = ByteDaTecla(caractere);
  if (byte != 0) Enfileira(std::string(1, static_cast<char>(byte)));
}

SIZE Painel::TamanhoDaJanela(Forma forma) const {
  RECT retangulo{0, 0, Escala(forma == Forma::Completa ? kLarguraCliente : kLarguraClienteCompacta),
                 Escala(forma == Forma::Completa ? kAlturaCliente : kAlturaClienteCompacta)};
  AdjustWindowRectEx(&retangulo, kEstilo, FALSE, kEstiloEstendido);
  return SIZE{retangulo.right - retangulo.left, retangulo.bottom - retangulo.top};
}

namespace {

// The place the operator last put the panel in, when it still lies whole on
// one of the screens' work areas.
std::optional<Lugar> LugarNaTela(const std::optional<Lugar>& lugar, SIZE tamanho) {
  if (!lugar) return std::nullopt;
  const RECT retangulo{lugar->canto.x, lugar->canto.y, lugar->canto.x + tamanho.cx, lugar->canto.y + tamanho.cy};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  const HMONITOR tela = MonitorFromRect(&retangulo, MONITOR_DEFAULTTONULL);
  if (tela == nullptr || !GetMonitorInfoW(tela, &monitor)) return std::nullopt;
  RECT dentro{};
  IntersectRect(&dentro, &retangulo, &monitor.rcWork);
  if (!EqualRect(&dentro, &retangulo)) return std::nullopt;
  return lugar;
}

}  // namespace

void Painel::Posiciona(HWND principal, bool movel) {
  const std::optional<Lugar> lembrado = LugarLembrado();
  if (const auto lugar = LugarNaTela(lembrado, lembrado ? TamanhoDaJanela(lembrado->forma) : SIZE{})) {
    DefineForma(lugar->forma);
    SetWindowPos(janela_, nullptr, lugar->canto.x, lugar->canto.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(principal, MONITOR_DEFAULTTOPRIMARY), &monitor);
  std::optional<RECT> programa;
  if (principal != nullptr) {
    programa.emplace();
    GetWindowRect(principal, &*programa);
  }
  const Disposicao disposicao = Dispoe(programa, movel && principal != nullptr, TamanhoDaJanela(Forma::Completa),
                                       TamanhoDaJanela(Forma::Compacta), monitor.rcWork);
  if (disposicao.programa) {
    SetWindowPos(principal, nullptr, disposicao.programa->x, disposicao.programa->y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  DefineForma(disposicao.forma);
  SetWindowPos(janela_, nullptr, disposicao.painel.x, disposicao.painel.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The compact form keeps the controls at the top (terminal, display, keypad,
// reader) and hides the rest behind the form's button.
void Painel::DefineForma(Forma forma) {
  forma_ = forma;
  for (const ControleCriado& controle : controles_) {
    const LinhaDesign& linha = *controle.linha;
    const std::optional<RECT> lugar =
        forma == Forma::Completa
            ? RECT{linha.left, linha.top, linha.left + linha.width, linha.top + linha.height}
            : NaFormaCompacta(linha);
    if (!lugar) {
      ShowWindow(controle.janela, SW_HIDE);
      continue;
    }
    SetWindowPos(controle.janela, nullptr, Escala(lugar->left), Escala(lugar->top),
                 Escala(lugar->right - lugar->left), Escala(lugar->bottom - lugar->top),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  const SIZE tamanho = TamanhoDaJanela(forma);
  SetWindowPos(janela_, nullptr, 0, 0, tamanho.cx, tamanho.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  SetWindowTextW(Controle(kForma), forma == Forma::Completa ? L"Compacto" : L"Completo");
}

// The standard Open or Save dialog over the panel, for a recording: the
// file chosen, or nothing when the operator cancelled. The dialog's DLL, and
// the many it brings, load at its first use, not with the program.
std::optional<std::wstring> Painel::EscolheGravacao(bool salvar, const wchar_t* titulo) {
  const auto dialogo = win::FuncaoDoSistema<decltype(&GetOpenFileNameW)>(
      L"comdlg32.dll", salvar ? "GetSaveFileNameW" : "GetOpenFileNameW");
  if (dialogo == nullptr) return std::nullopt;
  std::wstring caminho(MAX_PATH * 4, L'\0');
  if (salvar) {
    const std::wstring_view nomeProposto = L"chamadas.gravacao.txt";
    caminho.replace(0, nomeProposto.size(), nomeProposto);
  }
  OPENFILENAMEW escolha{};
  escolha.lStructSize = sizeof escolha;
  escolha.hwndOwner = janela_;
  escolha.lpstrFilter = kFiltroDeGravacoes;
  escolha.lpstrFile = caminho.data();
  escolha.nMaxFile = static_cast<DWORD>(caminho.size());
  escolha.lpstrTitle = titulo;
  escolha.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                  (salvar ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  if (salvar) escolha.lpstrDefExt = L"txt";
  if (!dialogo(&escolha)) return std::nullopt;
  caminho.resize(caminho.find(L'\0'));
  return caminho;
}

// "Salvar…": every call the trace holds when the operator has chosen the
// file, not only those in view, into that file. A file that cannot be written
// is named in a box; the trace stays as it was either way. The lock is held
// only while the trace is copied: never across the dialog or the box.
void Painel::Salva() {
  const auto escolhido = EscolheGravacao(true, L"Salvar as chamadas à biblioteca");
  if (!escolhido) return;
  const std::wstring& caminho = *escolhido;

  const formato::Cabecalho cabecalho = CabecalhoDaSessao();
  std::string texto;
  {
    const auto trava = rede_.Trava();
    texto = TextoDaGravacao(cabecalho, rede_.Chamadas());
  }
  const DWORD erro = GravaArquivo(caminho, texto);
  if (erro == ERROR_SUCCESS) return;
  Avisa(L"Não foi possível gravar o arquivo\n" + caminho + L"\n\n" + win::TextoDoErro(erro));
}

// Replays the recording chosen in the Open dialog at the speed the selector
// shows, as KovaSim_Reproduz does (its report kept and written where the
// environment says); a file that cannot be read, or is no recording this
// library reads, gives a box that says why, and nothing changes.
void Painel::Abre() {
  const auto escolhido = EscolheGravacao(false, L"Abrir uma gravação para reproduzir");
  if (!escolhido) return;
  const std::wstring& caminho = *escolhido;

  const auto indice = SendMessageW(Controle(kRitmo), CB_GETCURSEL, 0, 0);
  const auto ritmos = RitmosDaReproducao();
  const Ritmo ritmo = indice >= 0 && static_cast<std::size_t>(indice) < ritmos.size() ? ritmos[indice].ritmo : Ritmo{};
  std::wstring problema;
  {
    const auto trava = rede_.Trava();
    problema = reproducao::Inicia(rede_, caminho, ritmo);
  }
  if (!problema.empty()) {
    Avisa(L"A gravação não pode ser reproduzida; nada mudou.\n\n" + problema);
    return;
  }
  Atualiza(true);
}

void Painel::Avisa(const std::wstring& texto) {
  MessageBoxW(janela_, texto.c_str(), L"Painel do terminal virtual KOVA", MB_OK | MB_ICONERROR);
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
