// The panel's window object, shared by the files of the panel, each of one
// of its jobs (README.md says which).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DesignPainel.h"
#include "Fonte.h"
#include "NavegacaoPainel.h"
#include "Painel.h"
#include "PosicaoPainel.h"
#include "Rede.h"
#include "Series.h"
#include "Tela.h"
#include "VistaDoModelo.h"

namespace kova::painel {

// Messages the panel's window takes from any thread, so that whatever it
// does happens on its own thread.
constexpr UINT kMensagemAtualiza = WM_APP + 1;  // look at the model now
constexpr UINT kMensagemFecha = WM_APP + 2;     // destroy yourself

// A tool window owned by the program's window: no taskbar entry of its own
// (Wine's taskbar lists every unowned window, tool windows included), kept
// above the program's window and gone with it.
inline constexpr DWORD kEstilo = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
inline constexpr DWORD kEstiloEstendido = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;

// The one panel window of the process: set when it is created, cleared when
// it is destroyed, both on the panel's thread; read from any.
inline std::atomic<HWND> janelaPainel = nullptr;

// This DLL, whose window classes the panel uses.
HINSTANCE Modulo();

// The object behind the panel's window (win::ObjetoDaJanela), which owns it
// from WM_NCCREATE and deletes it at WM_NCDESTROY.
class Painel {
 public:
  explicit Painel(Rede& rede) : rede_(rede) {}
  Painel(const Painel&) = delete;
  Painel& operator=(const Painel&) = delete;

  static LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam);

  // Looks at the model; with forcar, even when nothing changed in it, and
  // even when that means waiting for the lock (a look of the timer's gives
  // up when a call of the program holds it, until the next tick).
  void Atualiza(bool forcar = false);

  // Places the panel beside the program's window `principal` (none: at the
  // screen's edge), moving that window when `movel` and that makes room,
  // in the form that fits.
  void Posiciona(HWND principal, bool movel);

 private:
  LRESULT Trata(UINT mensagem, WPARAM wParam, LPARAM lParam);
  void CriaControles();
  // The text font and the fixed-pitch one at the panel's DPI.
  void CriaFontes();
  // At a new DPI: new fonts in every child, the controls laid out anew, the
  // window where the system suggests.
  void MudaDpi(int dpi, const RECT& sugerido);
  HWND Controle(int id) const { return GetDlgItem(janela_, id); }
  int Escala(int valor) const { return MulDiv(valor, dpi_, win::kDpiDoDesign); }

  void Comando(int id, int notificacao);
  // A control's action on the model or on the panel's views; false when the
  // notification asks for nothing.
  bool ComandoNoModelo(int id, int notificacao);
  // A button's change to the model, under its lock; false for a button that
  // changes none.
  bool MudaModelo(int id);
  void Enfileira(std::string_view bytes);
  void Tecla(wchar_t caractere);
  void SelecionaTerminal(int terminal);
  int TerminalEscolhido() const;

  bool Marcado(int id) const { return SendMessageW(Controle(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  int NumeroDoCampo(int id) const;
  int ValorDoRuido() const;

  // The standard Open or Save dialog over the panel, offering the files of
  // `filtro` (pairs of texts, as OPENFILENAME's): the file chosen, or
  // nothing when the operator cancelled.
  std::optional<std::wstring> EscolheArquivo(bool salvar, const wchar_t* titulo, const wchar_t* filtro);
  void Salva();
  void Abre();
  void AbreRoteiro();
  // A box that tells the operator what went wrong (outside the model's lock).
  void Avisa(const std::wstring& texto);
  SIZE TamanhoDaJanela(Forma forma) const;
  void DefineForma(Forma forma);

  void AtualizaFalhas(const VistaDoModelo& vista);
  void AtualizaDisplay(const ConteudoDisplay& conteudo);
  void AtualizaPorta(int id, const std::vector<unsigned char>& saida);
  void AcrescentaChamadas(const VistaDoModelo& vista);
  void AtualizaReproducao(const std::optional<SituacaoDaReproducao>& situacao);

  Rede& rede_;
  HWND janela_ = nullptr;
  int dpi_ = win::kDpiDoDesign;  // the pixels per inch of the screen the panel is on
  win::Fonte fonteTexto_;
  win::Fonte fonteFixa_;

  std::unique_ptr<NavegacaoDoPainel> navegacao_;
  Forma forma_ = Forma::Completa;
  struct ControleCriado {
    HWND janela;
    const LinhaDesign* linha;
  };
  std::vector<ControleCriado> controles_;  // every child, with its design row
  int terminal_ = 0;
  std::uint64_t alteracoesVistas_ = 0;
  std::uint64_t chamadasVistas_ = 0;
  formato::Series serieDaLista_;   // the idle runs of the list of calls
  std::size_t linhasEmCurso_ = 0;  // the lines at the list's bottom of the runs in progress
  int ultimoTerminalVisto_ = -1;
  HWND foco_ = nullptr;  // the child that had the focus when the panel was left
};

Painel* PainelDaJanela(HWND janela);

}  // namespace kova::painel
