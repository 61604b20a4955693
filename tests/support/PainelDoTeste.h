// The virtual terminal's panel in tests: a stand-in for the program's
// window, the panel opened beside it on the test's thread (`Painel`) or
// asked for through the environment (`PainelPedidoNoAmbiente`), and what the
// panel's actions queued for a terminal.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mensagens.h"

namespace teste {

// Everything queued for `terminal`, read as the program would read it.
std::string Recebe(int terminal);
// A window's rectangle on the screen.
RECT Retangulo(HWND janela);
// The primary screen's work area.
RECT AreaDeTrabalho();

// Stands in for the program's main window: a visible top-level window of
// this thread.
class JanelaDoPrograma {
 public:
  JanelaDoPrograma(int left, int top, int largura, int altura);
  ~JanelaDoPrograma();
  JanelaDoPrograma(const JanelaDoPrograma&) = delete;
  JanelaDoPrograma& operator=(const JanelaDoPrograma&) = delete;
  HWND Handle() const { return janela_; }
  RECT Retangulo() const { return teste::Retangulo(janela_); }

 private:
  HWND janela_;
};

// The full panel on this thread, beside the program's window, its trace
// view emptied; the model new.
class Painel : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND Item(int id) const { return GetDlgItem(painel_, id); }
  std::wstring Texto(int id) const;
  void Clica(int id) const { SendMessageW(Item(id), BM_CLICK, 0, 0); }
  void Escreve(int id, const std::wstring& texto) const { SetWindowTextW(Item(id), texto.c_str()); }
  // What the panel's timer does: look at the model now.
  void Atualiza() const;
  // Chooses an entry of a combo box as the operator's mouse does.
  void Escolhe(int id, int indice) const;
  // The lines of the trace's view.
  std::vector<std::wstring> Chamadas() const;

  JanelaDoPrograma programa_{40, 40, 400, 300};
  HWND painel_ = nullptr;
};

// No panel yet, the model new; the environment's request and the panel
// cleared after the test.
class PainelPedidoNoAmbiente : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The panels of this thread (tests in other processes share the desktop).
  static std::vector<HWND> Paineis();
  static HWND PainelExistente();
};

}  // namespace teste
