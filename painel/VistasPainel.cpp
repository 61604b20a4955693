// The panel's views kept up to date with the model: the terminal followed,
// the communication state, the display and cursor, the queue, the reader,
// the faults, the serial ports and the trace of calls.
#include <algorithm>
#include <string>
#include <vector>

#include "DisplayLcd.h"
#include "FormatoPainel.h"
#include "JanelaPainel.h"
#include "Protocolo.h"
#include "Reproducao.h"
#include "Texto1252.h"
#include "TextoJanela.h"

namespace kova::painel {
namespace {

constexpr int kLinhasNaLista = 2000;  // the trace view keeps the latest ones

// Sets a window's text only when it changes, so that nothing flickers.
void DefineTexto(HWND janela, const std::wstring& texto) {
  if (win::TextoDaJanela(janela) != texto) SetWindowTextW(janela, texto.c_str());
}

}  // namespace

// The selector follows the program when it turns to another terminal; a
// terminal chosen by hand stays until then.
void Painel::SegueTerminal() {
  const int ultimo = rede_.UltimoTerminal();
  if (ultimo == ultimoTerminalVisto_) return;
  ultimoTerminalVisto_ = ultimo;
  if (ultimo >= 0) SelecionaTerminal(ultimo);
}

void Painel::Atualiza(bool forcar) {
  const auto trava = rede_.Trava();
  if (!forcar && rede_.Alteracoes() == alteracoesVistas_) return;
  alteracoesVistas_ = rede_.Alteracoes();

  SegueTerminal();
  const Terminal& terminal = rede_.Consulta(terminal_);
  DefineTexto(Controle(kComunicacao), rede_.ComunicacaoAberta() ? L"Comunicação: aberta" : L"Comunicação: fechada");
  DefineTexto(Controle(kProtocolo), L"Protocolo: " + win::ParaJanela(TextoDoProtocolo(rede_.Protocolo())));
  AtualizaDisplay(terminal);
  DefineTexto(Controle(kFila), L"Fila de recepção: " + std::to_wstring(terminal.Pendentes()));
  DefineTexto(Controle(kEstadoLeitor), terminal.LeitorArmado() ? L"Leitor armado" : L"Leitor não armado");
  AtualizaFalhas(terminal);
  AtualizaPorta(kSerial1, terminal, device::kSerial1);
  AtualizaPorta(kSerial2, terminal, device::kSerial2);
  AtualizaReproducao();
  AcrescentaChamadas();
}

// The replay's place in its recording and its first divergence.
void Painel::AtualizaReproducao() {
  const Reproducao* reproducao = rede_.ReproducaoEmCurso();
  if (reproducao == nullptr) {
    DefineTexto(Controle(kEstadoReproducao), L"Reprodução: nenhuma gravação");
    DefineTexto(Controle(kDesvio), L"");
    return;
  }
  const SituacaoDaReproducao situacao = reproducao->Situacao();
  DefineTexto(Controle(kEstadoReproducao),
              L"Reprodução: linha " + std::to_wstring(situacao.linha) + L" de " + std::to_wstring(situacao.linhas) +
                  L" · conferidas " + std::to_wstring(situacao.conferidas) + L" · desviadas " +
                  std::to_wstring(situacao.desviadas) + L" · não usadas " + std::to_wstring(situacao.naoUsadas));
  DefineTexto(Controle(kDesvio), situacao.primeiroDesvio.empty()
                                     ? std::wstring(L"Sem desvios")
                                     : L"Primeiro desvio: " + win::ParaJanela(situacao.primeiroDesvio));
}

void Painel::AtualizaDisplay(const Terminal& terminal) {
  const ConteudoDisplay conteudo{
      {terminal.Linha(1), terminal.Linha(2)}, terminal.LinhaCursor(), terminal.ColunaCursor(), terminal.EstiloCursor()};
  if (!MostraNoDisplay(Controle(kDisplay), conteudo)) return;
  DefineTexto(Controle(kCursor), L"Cursor: linha " + std::to_wstring(conteudo.linhaCursor) + L", coluna " +
                                     std::to_wstring(conteudo.colunaCursor) +
                                     (conteudo.estiloCursor == device::kCursorPiscante ? L", piscante" : L", normal"));
}

// The fault controls show the model's state, whoever set it.
void Painel::AtualizaFalhas(const Terminal& terminal) {
  SendMessageW(Controle(kPresente), BM_SETCHECK, terminal.Presente() ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageW(Controle(kRuido), BM_SETCHECK, terminal.Ruido() != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  if (terminal.Ruido() != 0) DefineTexto(Controle(kValorRuido), std::to_wstring(terminal.Ruido() & 0xFF));
  const std::wstring custo = std::to_wstring(rede_.CustoChamada());
  if (GetFocus() != Controle(kCusto)) DefineTexto(Controle(kCusto), custo);
  const int recusa = rede_.RecusaSerialPendente();
  DefineTexto(Controle(kEstadoFalhas),
              L"Recusa: " +
                  (recusa > 0 ? L"a " + std::to_wstring(recusa) + L"ª chamada de EnviaSerial a partir de agora"
                              : std::wstring(L"nenhuma")) +
                  L" · Custo por chamada: " + custo + L" µs");
}

void Painel::AtualizaPorta(int id, const Terminal& terminal, char porta) {
  HWND vista = Controle(id);
  const std::wstring texto = win::ParaJanela(TextoDaPorta(terminal.Serial(porta)));
  if (win::TextoDaJanela(vista) == texto) return;
  SetWindowTextW(vista, texto.c_str());
  SendMessageW(vista, EM_SETSEL, texto.size(), texto.size());
  SendMessageW(vista, EM_SCROLLCARET, 0, 0);
}

// Adds the calls recorded since the last look, newest last and in view. A
// run of idle polling is one line per call of its cycle that counts up: its
// lines stay at the bottom of the list, replaced at each look, until the run
// ends and they stay as they are.
void Painel::AcrescentaChamadas() {
  const auto& chamadas = rede_.Chamadas();
  const std::uint64_t novas = rede_.TotalChamadas() - chamadasVistas_;
  chamadasVistas_ = rede_.TotalChamadas();
  const std::size_t quantas =
      static_cast<std::size_t>(std::min<std::uint64_t>({novas, chamadas.size(), kLinhasNaLista}));
  if (quantas == 0) return;

  std::vector<formato::Registro> prontos;
  // Calls that never reach the list end the runs they would have broken.
  if (novas > quantas) serieDaLista_.Encerra(prontos);
  for (std::size_t i = chamadas.size() - quantas; i < chamadas.size(); ++i)
    serieDaLista_.Recebe(RegistroDaChamada(chamadas[i]), prontos);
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
