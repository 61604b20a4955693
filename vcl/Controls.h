// Components that are windows. Every component is a real standard control
// (Button, Edit, Static), so the window can be driven from outside as an
// operator would. Notifications the system sends to a control's parent
// (WM_COMMAND, WM_CTLCOLOR*, WM_SETCURSOR) are handed back to the control's
// own object by its container (TWinControl).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "Design.h"
#include "Events.h"
#include "Exceptions.h"
#include "AnsiString.h"

namespace vcl {

class TWinControl;

// The background of the design's Campo colours (TCores::Campo): the edits'
// field, painted by each control and by the form's brush behind it.
inline constexpr COLORREF kCorCampo = RGB(247, 255, 183);

// The error of a window that the system would not create: it names the
// window (a component's design name, or the program's title for its taskbar
// window) and gives the system's reason, read from the last error now.
Exception JanelaNaoCriada(std::wstring_view nome);

class TComponent : public TObject {
 public:
  explicit TComponent(std::wstring nome) : nome_(std::move(nome)) {}
  const std::wstring& Name() const { return nome_; }

 private:
  std::wstring nome_;
};

class TControl : public TComponent {
 public:
  TControl(const TLinhaDesign& linha, TWinControl* pai);
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  HWND Handle() const { return handle_; }
  TWinControl* Parent() const { return pai_; }
  const TLinhaDesign& Design() const { return linha_; }

  // Caption or text as the window shows it.
  std::wstring Caption() const;
  void SetCaption(const std::wstring& caption);

  // The object behind a window of this layer, or nullptr.
  static TControl* ObjetoDaJanela(HWND janela);
  // Unties the window from this object (before the window is destroyed).
  void SoltaJanela();

  // Handed over by the parent window.
  virtual void Notificacao(WORD /*codigo*/) {}
  HBRUSH CorDeFundo(HDC dc) const;
  bool CursorMao() const { return linha_.cursor == TCursor::Mao; }

 protected:
  // Creates the child window at the design position, in the parent's font.
  void CriaJanela(const wchar_t* classe, DWORD estilo, DWORD estiloEstendido);
  // Takes a window created elsewhere (the form's own).
  void AdotaJanela(HWND janela);

 private:
  TLinhaDesign linha_;
  TWinControl* pai_;
  HWND handle_ = nullptr;
};

// A control that holds others: the form and the group boxes.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  // Container messages of the window: reflects notifications to the child's
  // object. Returns true when the message was handled, with its result.
  bool MensagemDeContainer(UINT mensagem, WPARAM wParam, LPARAM lParam, LRESULT& resultado);
  // The handle children are created in.
  virtual HWND HandleParaFilhos() const { return Handle(); }
  // Font and colours shared by the form's components.
  virtual HFONT Fonte(TEstiloFonte estilo) const { return Parent()->Fonte(estilo); }
  virtual HBRUSH PincelCampo() const { return Parent()->PincelCampo(); }
  virtual int Escala(int valor) const { return Parent()->Escala(valor); }
};

}  // namespace vcl
