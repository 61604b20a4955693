// The application object's work: its taskbar window, the message loop, the
// message boxes and the error report.
#include "Application.h"

#include "CaminhoDoModulo.h"
#include "Classe.h"
#include "Controls.h"
#include "Exceptions.h"
#include "Form.h"
#include "AnsiString.h"

namespace vcl {
namespace {

TApplication instancia;

constexpr wchar_t kClasseAplicacao[] = L"KovaTApplication";

// The window of the taskbar entry: it is the owner of the main window, so the
// entry carries the application title rather than the window's caption.
LRESULT CALLBACK ProcAplicacao(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  if (mensagem == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) {
    Application->Minimize();
    return 0;
  }
  if (mensagem == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && !IsIconic(janela)) {
    // Activated from its taskbar entry: the main window (or a box it has
    // open) takes the activation over.
    if (TForm* principal = Application->MainForm(); principal != nullptr && IsWindowVisible(principal->Handle())) {
      SetActiveWindow(GetLastActivePopup(principal->Handle()));
      return 0;
    }
  }
  if (mensagem == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) {
    LRESULT resultado = DefWindowProcW(janela, mensagem, wParam, lParam);
    if (TForm* principal = Application->MainForm()) principal->Restaura();
    return resultado;
  }
  if (mensagem == WM_CLOSE) {
    // Closing the taskbar entry closes the main window, with its close event.
    if (TForm* principal = Application->MainForm()) Application->Protege([principal] { principal->Close(); });
    return 0;
  }
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

}  // namespace

TApplication* Application = &instancia;

std::wstring TituloDoPrograma(std::wstring_view caminho) {
  if (auto barra = caminho.rfind(L'\\'); barra != std::wstring_view::npos) caminho.remove_prefix(barra + 1);
  if (auto ponto = caminho.find(L'.'); ponto != std::wstring_view::npos) caminho = caminho.substr(0, ponto);
  std::wstring titulo(caminho);
  if (titulo.size() > 1) CharLowerBuffW(titulo.data() + 1, static_cast<DWORD>(titulo.size() - 1));
  return titulo;
}

std::wstring TextoDoErro(const std::exception& erro) {
  std::wstring texto;
  if (auto* propria = dynamic_cast<const Exception*>(&erro))
    texto = ParaJanela(propria->Message());
  else
    texto = ParaJanela(erro.what());
  if (!texto.empty() && texto.back() > L'.') texto += L'.';
  return texto;
}

TApplication::TApplication() : title_(TituloDoPrograma(win::CaminhoDoModulo(nullptr))) {}

TApplication::~TApplication() {
  DestroyForms();
  if (handle_ != nullptr) DestroyWindow(handle_);
}

void TApplication::Initialize() {
  if (handle_ != nullptr) return;
  const HINSTANCE instancia = GetModuleHandleW(nullptr);
  const HICON icone = LoadIconW(instancia, L"MAINICON");
  win::RegistraClasse(
      {.nome = kClasseAplicacao, .procedimento = ProcAplicacao, .modulo = instancia, .icone = icone});
  // A visible 0x0 window: it shows only as the taskbar entry.
  handle_ = CreateWindowExW(0, kClasseAplicacao, title_.c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 0, 0, 0, 0,
                            nullptr, nullptr, instancia, nullptr);
  if (handle_ == nullptr) throw JanelaNaoCriada(title_);
  // The taskbar asks the window, not its class, for the icon it shows.
  auto pequeno = LoadImageW(instancia, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                            GetSystemMetrics(SM_CYSMICON), LR_SHARED);
  SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icone));
  SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(pequeno));
}

void TApplication::Adota(std::unique_ptr<TForm> form) {
  if (mainForm_ == nullptr) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (mainForm_ == nullptr) return;
  mainForm_->Show();
  MSG mensagem;
  while (GetMessageW(&mensagem, nullptr, 0, 0) > 0) ProcessaMensagem(mensagem);
  DestroyForms();
}

void TApplication::ProcessaMensagem(MSG& mensagem) {
  // Dialog navigation: Tab, Shift+Tab, arrows in radio pairs, Enter on the
  // focused button. A control reached by the keyboard is scrolled into view.
  if (mainForm_ != nullptr && IsDialogMessageW(mainForm_->Handle(), &mensagem)) {
    if (mainForm_ != nullptr) mainForm_->MostraFoco();
    return;
  }
  TranslateMessage(&mensagem);
  DispatchMessageW(&mensagem);
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::Minimize() {
  if (handle_ == nullptr) return;
  // Minimising an owner leaves the windows it owns on screen: the main
  // window hides itself, and the taskbar entry is what is left.
  if (mainForm_ != nullptr) ShowWindow(mainForm_->Handle(), SW_HIDE);
  ShowWindow(handle_, SW_MINIMIZE);
}

void TApplication::DestroyForms() {
  // Nothing reached while the windows go may find a form half destroyed.
  mainForm_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

int TApplication::Executa(const std::function<void()>& criaFormularios) {
  try {
    Initialize();
    criaFormularios();
  } catch (const std::exception& erro) {
    // A window that cannot be built (it destroyed itself on the way out):
    // the program says why and ends.
    ShowException(erro);
    return kSaidaComErro;
  }
  Run();
  return 0;
}

int TApplication::MessageBox(const std::wstring& texto, const std::wstring& titulo, UINT flags) {
  if (messageBoxHook_) return messageBoxHook_(TCaixaMensagem{texto, titulo, flags});
  HWND dono = mainForm_ != nullptr ? mainForm_->Handle() : handle_;
  return ::MessageBoxW(dono, texto.c_str(), titulo.c_str(), flags);
}

void TApplication::ShowMessage(const std::wstring& texto) {
  if (messageBoxHook_) {
    messageBoxHook_(TCaixaMensagem{texto, title_, MB_OK});
    return;
  }
  // No owner: the box is centred on the screen; task-modal keeps the
  // program's windows from taking input while it is open.
  ::MessageBoxW(nullptr, texto.c_str(), title_.c_str(), MB_OK | MB_TASKMODAL);
}

void TApplication::ShowException(const std::exception& erro) {
  MessageBox(TextoDoErro(erro), title_, MB_OK | MB_ICONERROR);
}

void TApplication::Protege(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const std::exception& erro) {
    ShowException(erro);
  } catch (...) {
    ShowException(Exception("Erro desconhecido"));
  }
}

}  // namespace vcl
