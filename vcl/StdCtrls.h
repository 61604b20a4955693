// The standard controls of the main window.
#pragma once

#include "Controls.h"
#include "Gdi.h"
#include "Rotulo.h"

namespace vcl {

class TButton : public TControl {
 public:
  TButton(const TLinhaDesign& linha, TWinControl* pai);
  TNotifyEvent OnClick;
  // Presses the button as a click of the operator would.
  void Click();
  void Notificacao(WORD codigo) override;
};

class TRadioButton : public TControl {
 public:
  // abreGrupo: the first radio button of its group in the tab order.
  TRadioButton(const TLinhaDesign& linha, TWinControl* pai, bool abreGrupo);
  bool Checked() const;
  void Notificacao(WORD codigo) override;
  // Of a radio pair, only the checked button is a tab stop.
  void AtualizaParadaTab() const;
};

// Single-line edit box; its text is the operator's.
class TEdit : public TControl {
 public:
  TEdit(const TLinhaDesign& linha, TWinControl* pai);
  AnsiString Text() const;
  void SetText(const AnsiString& texto);
};

// The multi-line message log.
class TMemo : public TControl {
 public:
  TMemo(const TLinhaDesign& linha, TWinControl* pai);

  // The whole text, lines separated by CR LF.
  AnsiString Text() const;
  // Replaces the whole text when it differs from the current one (byte by
  // byte, length included): the text up to its first zero byte; caret and
  // view go to the start. Equal texts change nothing.
  void SetText(const AnsiString& texto);
  void Clear();
  // Appends a line: after a text that is empty or ends with CR LF, the line
  // and CR LF; otherwise CR LF and the line. The inserted text ends at its
  // first zero byte. The caret ends after it, kept in view.
  void AppendLine(const AnsiString& linha);
  // Inserts text at the end, up to its first zero byte; caret after it, in view.
  void AppendText(const AnsiString& texto);

 private:
  bool EmLinhaNova() const;
  static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);
};

// Takes the size of its caption in its font, keeping the designed edge that
// its row names (TBorda), within its room in the parent (Rotulo.h). It is
// never cut nor covers another control: a caption too wide for its room in
// the font at hand (a face that the system replaced by a wider one) is shown
// in the largest size of that face in which it fits.
class TLabel : public TControl {
 public:
  TLabel(const TLinhaDesign& linha, TWinControl* pai, const TEspacoRotulo& espaco);
  // Measures the caption in the label's present font, takes a smaller size of
  // its face when the caption does not fit its room, and sizes and places
  // the label by it (done at creation; again after a change of font).
  void AjustaAoTexto();
  const TEspacoRotulo& Espaco() const { return espaco_; }

 private:
  TEspacoRotulo espaco_;
  win::Fonte fonteReduzida_;  // the smaller size, while the label shows it
};

// A real container window: its children lie in it, Tab descends into it and
// each radio pair is exclusive because it is alone in its group box.
class TGroupBox : public TWinControl {
 public:
  TGroupBox(const TLinhaDesign& linha, TWinControl* pai);

 private:
  static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);
};

}  // namespace vcl
