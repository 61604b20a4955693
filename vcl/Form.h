// The form: a top-level window built from its design rows, owning its
// components. Its window procedure is the one place where the form's own
// messages are handled: close, activation and focus, dialog navigation; its
// scrolling when shrunk is TRolagem's (Rolagem.h).
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "Design.h"
#include "Events.h"
#include "Exceptions.h"
#include "Gdi.h"
#include "Rolagem.h"

namespace vcl {

// The error of a component the window's design does not have.
Exception ComponenteAusente(std::wstring_view nome);

class TForm : public TWinControl {
 public:
  // `linha` is the form's own row (kind TTipo::Form): caption and outer size.
  // The window is made in its place in the work area of the screen of the
  // application's window, as ColocaNaArea would place it.
  TForm(const wchar_t* classe, const TLinhaDesign& linha);
  ~TForm() override;

  // Makes the window visible.
  void Show();
  // Sizes and places the window in a work area as LugarNaArea says: at its
  // design size, centred, when it fits; otherwise no larger than the area,
  // its content then reached through its scroll bars.
  void ColocaNaArea(const RECT& area);
  // The close sequence: OnClose runs (its action decides), and closing the
  // main window terminates the application. Errors go to the caller.
  void Close();
  // Scrolls the content, when the window is smaller than it, so that the
  // control with the focus is in view.
  void MostraFoco();
  // Brings the window back after it was minimised to the taskbar entry.
  void Restaura();

  // How far the content is scrolled (0, 0 unless the client area is smaller
  // than the components' extent).
  POINT Rolagem() const { return rolagem_.Posicao(); }
  // The client area the components take, from the corner to the farthest
  // right and bottom edges of the form's own components.
  SIZE Extensao() const { return rolagem_.Extensao(); }

  TCloseEvent OnClose;

  HFONT Fonte(TEstiloFonte estilo) const override;
  HBRUSH PincelCampo() const override { return pincelCampo_.get(); }
  int Escala(int valor) const override;

  // The component called `nome`, of kind T; when there is none, an error
  // that names it.
  template <typename T>
  T* Componente(std::wstring_view nome) const {
    for (const auto& componente : componentes_)
      if (componente->Name() == nome)
        if (auto* tipado = dynamic_cast<T*>(componente.get())) return tipado;
    throw ComponenteAusente(nome);
  }

 protected:
  // Creates the components of the rows, each parent's children in their tab
  // order; parents come first.
  void CriaComponentes(std::span<const TLinhaDesign> linhas);
  // Points `membro` at the component called `nome`, of the member's own kind;
  // with `clique`, also binds the component's OnClick to that handler of the
  // form. One line per component: Liga(btnStatus, L"btnStatus",
  // &TfrmPrincipal::btnStatusClick).
  template <typename T>
  void Liga(T*& membro, std::wstring_view nome) {
    membro = Componente<T>(nome);
  }
  template <typename T, typename F>
  void Liga(T*& membro, std::wstring_view nome, void (F::*clique)(TObject*)) {
    Liga(membro, nome);
    membro->OnClick = {static_cast<F*>(this), clique};
  }
  // Adds a component without a window (the timer).
  template <typename T>
  T* Adiciona(std::unique_ptr<T> componente) {
    T* bruto = componente.get();
    componentes_.push_back(std::move(componente));
    return bruto;
  }

 private:
  static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);
  LRESULT Mensagem(UINT mensagem, WPARAM wParam, LPARAM lParam);
  // The outer size of the design, at the screen's scale.
  SIZE TamanhoDeDesign() const;
  void FocaPrimeiraParada();
  // What the form does on a button pressed by its identifier, on activation
  // and deactivation, and on a move of the focus by the dialog navigation.
  void ClicaPeloIdentificador(int identificador);
  void Ativa(bool ativa);
  void Navega(HWND alvo);

  std::vector<std::unique_ptr<TComponent>> componentes_;
  int dpi_ = 96;
  win::Fonte fonteRegular_;
  win::Fonte fonteNegrito_;
  win::Pincel pincelCampo_;
  HWND focoSalvo_ = nullptr;
  TRolagem rolagem_;
};

// The outer rectangle of a window of design size `janela` first shown in the
// work area `area` (its screen less the taskbar): in each direction, as large
// as the design when it fits and as large as the area when not, and centred
// in the area (each half rounded toward zero), so it lies whole inside it.
RECT LugarNaArea(SIZE janela, const RECT& area);

}  // namespace vcl
