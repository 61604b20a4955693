// The panel's views kept up to date with the model: the terminal followed,
// the communication state, the display and cursor, the queue, the reader,
// the faults, the serial ports, the replay, the script's line and the trace
// of calls. The model is read in one short look under its lock
// (VistaDoModelo.h); the views are set after it is let go.
#include "JanelaPainel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DisplayLcd.h"
#include "FormatoPainel.h"
#include "Protocolo.h"
#include "Texto1252.h"
#include "TextoJanela.h"
#include "VistaDoModelo.h"

namespace kova::painel {
namespace {

// Sets a window's text only when it changes, so that nothing flickers.
void DefineTexto(HWND janela, const std::wstring& texto) {
  if (win::TextoDaJanela(janela) != texto) SetWindowTextW(janela, texto.c_str());
}

// "Roteiro: venda.json · estado pago · regras: senha 1x, leitor 0x · desviadas 0".
std::wstring TextoDoRoteiro(const std::optional<roteiro::SituacaoDoRoteiro>& situacao) {
  if (!situacao) return L"Roteiro: nenhum";
  std::string regras;
  for (const auto& regra : situacao->regras)
    regras += (regras.empty() ? "" : ", ") + regra.nome + " " + std::to_string(regra.disparos) + "x";
  return L"Roteiro: " + win::ParaJanela(situacao->arquivo) + L" · estado " + win::ParaJanela(situacao->estado) +
         L" · regras: " + (regras.empty() ? std::wstring(L"nenhuma") : win::ParaJanela(regras)) + L" · desviadas " +
         std::to_wstring(situacao->desviadas);
}

}  // namespace

void Painel::Atualiza(bool forcar) {
  VistaDoModelo vista;
  bool segue = false;
  {
    // A look of the timer's never waits for the lock: while a call of the
    // program holds it (a call's cost, say), the next tick looks again.
    const auto trava = forcar ? rede_.Trava() : rede_.TentaTravar();
    if (!trava.owns_lock()) return;
    if (!forcar && rede_.Alteracoes() == alteracoesVistas_) return;
    alteracoesVistas_ = rede_.Alteracoes();
    // The selector follows the program when it turns to another terminal; a
    // terminal chosen by hand stays until then.
    const int ultimo = rede_.UltimoTerminal();
    if (ultimo != ultimoTerminalVisto_) {
      ultimoTerminalVisto_ = ultimo;
      segue = ultimo >= 0;
      if (segue) terminal_ = ultimo;
    }
    vista = LeModelo(rede_, terminal_, chamadasVistas_);
  }
  if (segue) SelecionaTerminal(terminal_);
  DefineTexto(Controle(kComunicacao), vista.aberta ? L"Comunicação: aberta" : L"Comunicação: fechada");
  DefineTexto(Controle(kProtocolo), L"Protocolo: " + win::ParaJanela(TextoDoProtocolo(vista.protocolo)));
  AtualizaDisplay(vista.display);
  DefineTexto(Controle(kFila), L"Fila de recepção: " + std::to_wstring(vista.pendentes));
  DefineTexto(Controle(kEstadoLeitor), vista.leitorArmado ? L"Leitor armado" : L"Leitor não armado");
  AtualizaFalhas(vista);
  AtualizaPorta(kSerial1, vista.serial1);
  AtualizaPorta(kSerial2, vista.serial2);
  AtualizaReproducao(vista.reproducao);
  DefineTexto(Controle(kEstadoRoteiro), TextoDoRoteiro(vista.roteiro));
  AcrescentaChamadas(vista);
}

// The replay's place in its recording and its first divergence.
void Painel::AtualizaReproducao(const std::optional<SituacaoDaReproducao>& situacao) {
  if (!situacao) {
    DefineTexto(Controle(kEstadoReproducao), L"Reprodução: nenhuma gravação");
    DefineTexto(Controle(kDesvio), L"");
    return;
  }
  DefineTexto(Controle(kEstadoReproducao),
              L"Reprodução: linha " + std::to_wstring(situacao->linha) + L" de " + std::to_wstring(situacao->linhas) +
                  L" · conferidas " + std::to_wstring(situacao->conferidas) + L" · desviadas " +
                  std::to_wstring(situacao->desviadas) + L" · não usadas " + std::to_wstring(situacao->naoUsadas));
  DefineTexto(Controle(kDesvio), situacao->primeiroDesvio.empty()
                                     ? std::wstring(L"Sem desvios")
                                     : L"Primeiro desvio: " + win::ParaJanela(situacao->primeiroDesvio));
}

void Painel::AtualizaDisplay(const ConteudoDisplay& conteudo) {
  if (!MostraNoDisplay(Controle(kDisplay), conteudo)) return;
  DefineTexto(Controle(kCursor), L"Cursor: linha " + std::to_wstring(conteudo.linhaCursor) + L", coluna " +
                                     std::to_wstring(conteudo.colunaCursor) +
                                     (conteudo.estiloCursor == device::kCursorPiscante ? L", piscante" : L", normal"));
}

// The fault controls show the model's state, whoever set it.
void Painel::AtualizaFalhas(const VistaDoModelo& vista) {
  SendMessageW(Controle(kPresente), BM_SETCHECK, vista.presente ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageW(Controle(kRuido), BM_SETCHECK, vista.ruido != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  if (vista.ruido != 0) DefineTexto(Controle(kValorRuido), std::to_wstring(vista.ruido & 0xFF));
  const std::wstring custo = std::to_wstring(vista.custo);
  if (GetFocus() != Controle(kCusto)) DefineTexto(Controle(kCusto), custo);
  DefineTexto(Controle(kEstadoFalhas),
              L"Recusa: " +
                  (vista.recusa > 0 ? L"a " + std::to_wstring(vista.recusa) + L"ª chamada de EnviaSerial a partir de agora"
                                    : std::wstring(L"nenhuma")) +
                  L" · Custo por chamada: " + custo + L" µs");
}

void Painel::AtualizaPorta(int id, const std::vector<unsigned char>& saida) {
  HWND vista = Controle(id);
  const std::wstring texto = win::ParaJanela(TextoDaPorta(saida));
  if (win::TextoDaJanela(vista) == texto) return;
  SetWindowTextW(vista, texto.c_str());
  SendMessageW(vista, EM_SETSEL, texto.size(), texto.size());
  SendMessageW(vista, EM_SCROLLCARET, 0, 0);
}

// Adds the calls recorded since the last look, newest last and in view. A
// run of idle polling is one line per call of its cycle that counts up: its
// lines stay at the bottom of the list, replaced at each look, until the run
// ends and they stay as they are.
void Painel::AcrescentaChamadas(const VistaDoModelo& vista) {
  chamadasVistas_ = vista.totalChamadas;
  if (vista.novas.empty()) return;

  std::vector<formato::Registro> prontos;
  // Calls that never reach the list end the runs they would have broken.
  if (vista.perdidas) serieDaLista_.Encerra(prontos);
  for (const Chamada& chamada : vista.novas) serieDaLista_.Recebe(RegistroDaChamada(chamada), prontos);
  const std::vector<formato::Registro> emCurso = serieDaLista_.EmCurso();
  prontos.insert(prontos.end(), emCurso.begin(), emCurso.end());

  HWND lista = Controle(kChamadas);
  SendMessageW(lista, WM_SETREDRAW, FALSE, 0);
  auto total = SendMessageW(lista, LB_GETCOUNT, 0, 0);
  for (; linhasEmCurso_ > 0 && total > 0; --linhasEmCurso_) SendMessageW(lista, LB_DELETESTRING, --total, 0);
  linhasEmCurso_ = 0;
  for (const formato::Registro& registro : prontos) {
    const std::wstring linha = win::ParaJanela(LinhaDaLista(registro));
    SendMessageW(lista, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(linha.c_str()));
  }
  linhasEmCurso_ = emCurso.size();
  total = SendMessageW(lista, LB_GETCOUNT, 0, 0);
  for (; total > kLinhasNaLista; --total) SendMessageW(lista, LB_DELETESTRING, 0, 0);
  SendMessageW(lista, LB_SETTOPINDEX, total - 1, 0);
  SendMessageW(lista, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(lista, nullptr, TRUE);
}

}  // namespace kova::painel
