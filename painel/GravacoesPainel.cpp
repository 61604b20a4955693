// The panel's recordings: "Salvar…" writes the trace as a recording,
// "Abrir gravação…" replays one in the model; the files' dialog, which
// "Abrir roteiro…" shares.
#include "JanelaPainel.h"

#include <commdlg.h>

#include <optional>
#include <string>

#include "ArquivoDoRastro.h"
#include "BibliotecaDoSistema.h"
#include "CaminhoDoModulo.h"
#include "DataDeAgora.h"
#include "FormatoPainel.h"
#include "ReproducaoNoProcesso.h"
#include "Texto1252.h"
#include "TextoDoErro.h"
#include "VersaoDoArquivo.h"

namespace kova::painel {
namespace {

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

// The dialog's DLL, and the many it brings, load at its first use, not with
// the program.
std::optional<std::wstring> Painel::EscolheArquivo(bool salvar, const wchar_t* titulo, const wchar_t* filtro) {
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
  escolha.lpstrFilter = filtro;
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
  const auto escolhido = EscolheArquivo(true, L"Salvar as chamadas à biblioteca", kFiltroDeGravacoes);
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
  const auto escolhido = EscolheArquivo(false, L"Abrir uma gravação para reproduzir", kFiltroDeGravacoes);
  if (!escolhido) return;
  const std::wstring& caminho = *escolhido;

  const auto indice = SendMessageW(Controle(kRitmo), CB_GETCURSEL, 0, 0);
  const auto ritmos = RitmosDaReproducao();
  const Ritmo ritmo = indice >= 0 && static_cast<std::size_t>(indice) < ritmos.size() ? ritmos[indice].ritmo : Ritmo{};
  // Read and parsed before the model's lock is taken, held only to start.
  const std::wstring problema = reproducao::Reproduz(rede_, caminho, ritmo);
  if (!problema.empty()) {
    Avisa(L"A gravação não pode ser reproduzida; nada mudou.\n\n" + problema);
    return;
  }
  Atualiza(true);
}

void Painel::Avisa(const std::wstring& texto) {
  MessageBoxW(janela_, texto.c_str(), L"Painel do terminal virtual KOVA", MB_OK | MB_ICONERROR);
}

}  // namespace kova::painel
