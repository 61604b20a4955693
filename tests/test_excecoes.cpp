// One exception boundary on every path by which an event reaches a handler:
// an error a handler raises gives the error report and the program goes on.
// And what happens while the window is built or destroyed: a missing
// component, or a window the system would not create, is named in a box and
// ends the program with an error code; the
// windows let go of their objects, and the application of its main form,
// before the windows are destroyed.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DesignPrincipal.h"
#include "Exceptions.h"
#include "Formulario.h"
#include "TextoDoErro.h"

namespace {

// Handlers that fail, counting how often they ran.
struct Falhas : vcl::TObject {
  int vezes = 0;
  void Clique(vcl::TObject*) {
    ++vezes;
    throw vcl::Exception("falha no clique");
  }
  void Fecha(vcl::TObject*, vcl::TCloseAction&) {
    ++vezes;
    throw vcl::Exception("falha ao fechar");
  }
  void Tick(vcl::TObject*) {
    ++vezes;
    throw vcl::Exception("falha no tick");
  }
};

// A key pressed and released on the focused control, through the program's
// own message handling (the dialog navigation first).
void Tecla(WPARAM tecla) {
  HWND foco = GetFocus();
  for (UINT mensagem : {WM_KEYDOWN, WM_KEYUP}) {
    MSG msg{foco, mensagem, tecla, mensagem == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001), 0, {}};
    vcl::Application->ProcessaMensagem(msg);
  }
}

using Excecoes = Formulario;

TEST_F(Excecoes, AnErrorOnAnyPathToAHandlerIsReportedAndTheProgramGoesOn) {
  struct Caminho {
    const char* nome;
    const char* mensagem;
    std::function<void(TfrmPrincipal&, Falhas&)> prepara;
    std::function<void(TfrmPrincipal&)> dispara;
  };
  HWND janelaDoTimer = nullptr;
  const Caminho caminhos[] = {
      {"button click", "falha no clique.",
       [](TfrmPrincipal& f, Falhas& falhas) { f.btnStatus->OnClick = {&falhas, &Falhas::Clique}; },
       [](TfrmPrincipal& f) { Clica(f.btnStatus); }},
      {"Enter on a button", "falha no clique.",
       [](TfrmPrincipal& f, Falhas& falhas) { f.btnLimpaDisplay->OnClick = {&falhas, &Falhas::Clique}; },
       [](TfrmPrincipal& f) {
         SetFocus(f.btnLimpaDisplay->Handle());
         Tecla(VK_RETURN);
       }},
      {"Space on a button", "falha no clique.",
       [](TfrmPrincipal& f, Falhas& falhas) { f.btnLimpaDisplay->OnClick = {&falhas, &Falhas::Clique}; },
       [](TfrmPrincipal& f) {
         SetFocus(f.btnLimpaDisplay->Handle());
         Tecla(VK_SPACE);
       }},
      {"the window's close button", "falha ao fechar.",
       [](TfrmPrincipal& f, Falhas& falhas) { f.OnClose = {&falhas, &Falhas::Fecha}; },
       [](TfrmPrincipal& f) { SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Sair", "falha ao fechar.",
       [](TfrmPrincipal& f, Falhas& falhas) { f.OnClose = {&falhas, &Falhas::Fecha}; },
       [](TfrmPrincipal& f) { Clica(f.btnSair); }},
      {"closing the taskbar entry", "falha ao fechar.",
       [](TfrmPrincipal& f, Falhas& falhas) { f.OnClose = {&falhas, &Falhas::Fecha}; },
       [](TfrmPrincipal&) { SendMessageW(vcl::Application->Handle(), WM_CLOSE, 0, 0); }},
      {"a timer tick", "falha no tick.",
       [&](TfrmPrincipal& f, Falhas& falhas) {
         vcl::TTimer::DefineSistema({[&](HWND janela, UINT_PTR, UINT) {
                                       janelaDoTimer = janela;
                                       return true;
                                     },
                                     [](HWND, UINT_PTR) {}, [](UINT, bool) {}});
         f.Timer1->SetOnTimer({&falhas, &Falhas::Tick});
         f.Timer1->SetEnabled(true);
       },
       [&](TfrmPrincipal&) { SendMessageW(janelaDoTimer, WM_TIMER, 1, 0); }},
  };

  for (const auto& caminho : caminhos) {
    SCOPED_TRACE(caminho.nome);
    TearDown();
    SetUp();
    caixas_.clear();
    Falhas falhas;
    caminho.prepara(form(), falhas);
    caminho.dispara(form());

    EXPECT_EQ(falhas.vezes, 1);
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].texto, vcl::ParaJanela(caminho.mensagem));
    EXPECT_EQ(caixas_[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The program goes on: nothing ended, the window still answers.
    EXPECT_FALSE(TerminouAplicacao());
    EXPECT_TRUE(IsWindowVisible(form().Handle()));
    form().mmoMensagem->AppendLine("ainda aqui");
    Clica(form().btnLimpar);
    EXPECT_EQ(form().mmoMensagem->Text(), "");
  }
}

// Every window of the form is destroyed with no object behind it, and the
// application no longer names the form as its main window by then.
TEST_F(Excecoes, WindowsLetGoOfTheirObjectsBeforeTheyAreDestroyed) {
  static std::vector<HWND> destruidas;
  static std::vector<HWND> comObjeto;
  static bool principalAindaNomeado = false;
  destruidas.clear();
  comObjeto.clear();
  principalAindaNomeado = false;

  std::vector<HWND> nossas{form().Handle()};
  for (const auto& linha : DesignComponentesPrincipal())
    nossas.push_back(form().Componente<vcl::TControl>(linha.nome)->Handle());

  // Every window being destroyed is sent WM_DESTROY, the form first, then
  // each of its children.
  HHOOK gancho = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int codigo, WPARAM wParam, LPARAM lParam) CALLBACK -> LRESULT {
        const auto* mensagem = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (codigo == HC_ACTION && mensagem->message == WM_DESTROY) {
          destruidas.push_back(mensagem->hwnd);
          if (vcl::TControl::ObjetoDaJanela(mensagem->hwnd) != nullptr) comObjeto.push_back(mensagem->hwnd);
          if (vcl::Application->MainForm() != nullptr) principalAindaNomeado = true;
        }
        return CallNextHookEx(nullptr, codigo, wParam, lParam);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(gancho, nullptr);
  vcl::Application->DestroyForms();
  frmPrincipal = nullptr;
  UnhookWindowsHookEx(gancho);

  for (HWND janela : nossas) {
    EXPECT_TRUE(std::find(destruidas.begin(), destruidas.end(), janela) != destruidas.end());
    EXPECT_FALSE(IsWindow(janela));
  }
  EXPECT_TRUE(comObjeto.empty()) << comObjeto.size() << " windows still had their object";
  EXPECT_FALSE(principalAindaNomeado);
}

// A form whose constructor asks for a component its design does not have.
class FormIncompleto : public vcl::TForm {
 public:
  static constexpr vcl::TLinhaDesign kForm{L"FormIncompleto", vcl::TTipo::Form, nullptr, 0, 0, 200, 100,
                                           vcl::kSemOrdem, L"Incompleto", vcl::TEstiloFonte::Regular,
                                           vcl::TCores::FaceDeBotao, vcl::TCursor::Padrao, false,
                                           vcl::TBorda::Esquerda};
  static constexpr vcl::TLinhaDesign kLinhas[] = {
      {L"btnOk", vcl::TTipo::Button, nullptr, 8, 8, 75, 25, 0, L"Ok", vcl::TEstiloFonte::Regular,
       vcl::TCores::FaceDeBotao, vcl::TCursor::Padrao, false, vcl::TBorda::Esquerda}};

  FormIncompleto() : TForm(L"KovaTesteIncompleto", kForm) {
    CriaComponentes(kLinhas);
    btnOk = Componente<vcl::TButton>(L"btnOk");
    btnSair = Componente<vcl::TButton>(L"btnSair");
  }
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnSair = nullptr;
};

TEST(ComponenteAusente, IsNamedInABoxAndTheProgramEndsWithAnErrorCode) {
  std::vector<vcl::TCaixaMensagem> caixas;
  vcl::Application->DefineMessageBoxHook([&](const vcl::TCaixaMensagem& caixa) {
    caixas.push_back(caixa);
    return IDOK;
  });
  FormIncompleto* incompleto = nullptr;
  const int saida = vcl::Application->Executa([&] { vcl::Application->CreateForm(incompleto); });
  vcl::Application->DefineMessageBoxHook({});

  EXPECT_EQ(saida, vcl::TApplication::kSaidaComErro);
  EXPECT_NE(saida, 0);
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].texto, L"O componente \"btnSair\" não foi encontrado na janela.");
  EXPECT_EQ(caixas[0].titulo, vcl::Application->Title());
  EXPECT_EQ(caixas[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(vcl::Application->MainForm(), nullptr);
  EXPECT_EQ(FindWindowW(L"KovaTesteIncompleto", nullptr), nullptr) << "no window is left";
}

// While alive, the system refuses to create the windows that `recusa`
// picks, as it does when its desktop heap runs out: a CBT hook on this
// thread, which sets that reason as the last error.
class CriacaoRecusada {
 public:
  using Escolha = std::function<bool(const CREATESTRUCTW&)>;
  explicit CriacaoRecusada(Escolha recusa) {
    Recusa() = std::move(recusa);
    gancho_ = SetWindowsHookExW(WH_CBT, &Gancho, nullptr, GetCurrentThreadId());
  }
  ~CriacaoRecusada() {
    UnhookWindowsHookEx(gancho_);
    Recusa() = {};
  }
  CriacaoRecusada(const CriacaoRecusada&) = delete;
  CriacaoRecusada& operator=(const CriacaoRecusada&) = delete;
  static constexpr DWORD kMotivo = ERROR_NOT_ENOUGH_MEMORY;

 private:
  static Escolha& Recusa() {
    static Escolha recusa;
    return recusa;
  }
  static LRESULT CALLBACK Gancho(int codigo, WPARAM wParam, LPARAM lParam) {
    if (codigo == HCBT_CREATEWND && Recusa()(*reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs)) {
      SetLastError(kMotivo);
      return 1;
    }
    return CallNextHookEx(nullptr, codigo, wParam, lParam);
  }
  HHOOK gancho_ = nullptr;
};

bool DaClasse(const CREATESTRUCTW& criacao, std::wstring_view classe) {
  return !IS_INTRESOURCE(criacao.lpszClass) && _wcsicmp(criacao.lpszClass, std::wstring(classe).c_str()) == 0;
}

// The standard control class each kind of component is a window of.
std::wstring_view ClasseDoTipo(vcl::TTipo tipo) {
  switch (tipo) {
    case vcl::TTipo::Edit:
    case vcl::TTipo::Memo: return L"Edit";
    case vcl::TTipo::Label: return L"Static";
    default: return L"Button";
  }
}

TEST(JanelaNaoCriada, IsNamedWithTheSystemsReasonAndTheProgramEndsWithAnErrorCode) {
  struct Caso {
    std::wstring nome;  // what the box must name
    CriacaoRecusada::Escolha recusa;
  };
  std::vector<Caso> casos = {
      {L"frmPrincipal", [](const CREATESTRUCTW& c) { return DaClasse(c, L"TfrmPrincipal"); }},
      {L"Timer1", [](const CREATESTRUCTW& c) { return DaClasse(c, L"KovaTTimer"); }},
  };
  // For each kind of component, its first row: the window refused is the
  // first one created of its class with its text, which may be an earlier
  // row of another kind.
  const auto linhas = DesignComponentesPrincipal();
  for (vcl::TTipo tipo : {vcl::TTipo::GroupBox, vcl::TTipo::Label, vcl::TTipo::Button, vcl::TTipo::Edit,
                          vcl::TTipo::Memo, vcl::TTipo::RadioButton}) {
    const auto linha = std::find_if(linhas.begin(), linhas.end(), [&](const auto& l) { return l.tipo == tipo; });
    ASSERT_NE(linha, linhas.end());
    const std::wstring_view classe = ClasseDoTipo(tipo);
    const std::wstring texto = linha->texto;
    const auto primeira = std::find_if(linhas.begin(), linhas.end(), [&](const auto& l) {
      return ClasseDoTipo(l.tipo) == classe && texto == l.texto;
    });
    casos.push_back({primeira->nome, [classe, texto](const CREATESTRUCTW& c) {
                       return DaClasse(c, classe) && c.lpszName != nullptr && texto == c.lpszName;
                     }});
  }

  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::Message() << vcl::DaJanela(caso.nome));
    std::vector<vcl::TCaixaMensagem> caixas;
    vcl::Application->DefineMessageBoxHook([&](const vcl::TCaixaMensagem& caixa) {
      caixas.push_back(caixa);
      return IDOK;
    });
    TfrmPrincipal* principal = nullptr;
    int saida = 0;
    {
      const CriacaoRecusada recusada(caso.recusa);
      saida = vcl::Application->Executa([&] { vcl::Application->CreateForm(principal); });
    }
    vcl::Application->DefineMessageBoxHook({});

    EXPECT_EQ(saida, vcl::TApplication::kSaidaComErro);
    ASSERT_EQ(caixas.size(), 1u);
    const std::wstring esperado =
        L"Não foi possível criar a janela \"" + caso.nome + L"\": " + win::TextoDoErro(CriacaoRecusada::kMotivo);
    EXPECT_TRUE(caixas[0].texto.starts_with(esperado)) << vcl::DaJanela(caixas[0].texto);
    EXPECT_EQ(caixas[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(vcl::Application->MainForm(), nullptr);
    EXPECT_EQ(FindWindowW(L"TfrmPrincipal", nullptr), nullptr) << "no window is left";
  }
}

}  // namespace
