// KovaReproduz <gravação> <programa> [argumentos]: runs the program with the
// virtual terminal (LUMQSB32.DLL beside this file, or in the release's
// terminal-virtual folder: see TerminalVirtual.h) replaying the recording,
// waits for it and every process it starts (ArvoreDeProcessos.h), up to a
// limit (Limite.h), prints the replay's report with the program's exit code
// on its last line and exits
//   0  the program made the recorded calls (no divergence),
//   1  it strayed from the recording (the report names where), crashed, or
//      did not end within the limit (the report so far, and why),
//   2  the recording, the speed, the limit or the program could not be used.
// The program reaches our LUMQSB32.DLL through PATH, the virtual terminal's
// folder first; another LUMQSB32.DLL in a folder the system searches before
// PATH would be loaded in its place, so that is refused (OutraBiblioteca.h).
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "Ambiente.h"
#include "Argumentos.h"
#include "ArvoreDeProcessos.h"
#include "Arquivo.h"
#include "CaminhoDoModulo.h"
#include "CodigoDeSaida.h"
#include "Gravacao.h"
#include "LeituraDoArquivo.h"
#include "Limite.h"
#include "OutraBiblioteca.h"
#include "PosseDaReproducao.h"
#include "Reproducao.h"
#include "TerminalVirtual.h"
#include "Texto1252.h"
#include "TextoDoErro.h"
#include "Utf8.h"

namespace {

namespace reproduz = kova::reproduz;
using kova::Reproducao;

constexpr int kSemDesvios = 0;
constexpr int kComDesvios = 1;
constexpr int kNaoReproduz = 2;

constexpr wchar_t kUso[] =
    L"Uso: KovaReproduz [--velocidade N|imediata] [--limite <segundos>] <grava\u00e7\u00e3o> <programa> [argumentos]\r\n"
    L"Roda o programa contra a grava\u00e7\u00e3o no terminal virtual: a LUMQSB32.DLL ao lado de\r\n"
    L"KovaReproduz.exe ou, se essa n\u00e3o for o terminal virtual, a de ..\\terminal-virtual.\r\n"
    L"Espera o programa e os processos que ele iniciar at\u00e9 o limite (sem --limite: a dura\u00e7\u00e3o da\r\n"
    L"grava\u00e7\u00e3o na velocidade pedida e mais 5 minutos).\r\n"
    L"Sai com 0 quando o programa fez o gravado, 1 quando desviou (o relat\u00f3rio mostra onde),\r\n"
    L"falhou ou passou do limite,\r\n"
    L"2 quando a grava\u00e7\u00e3o ou o programa n\u00e3o puderam ser usados.\r\n";

// The streams are binary (see main): the texts carry their own CR LF.
void Escreve(FILE* saida, const std::string& bytes1252) {
  std::fwrite(bytes1252.data(), 1, bytes1252.size(), saida);
  std::fflush(saida);
}

int Recusa(const std::wstring& motivo) {
  Escreve(stderr, win::DaJanela(L"KovaReproduz: " + motivo + L"\r\n"));
  return kNaoReproduz;
}

std::wstring Pasta(const std::wstring& caminho) { return caminho.substr(0, caminho.find_last_of(L"\\/") + 1); }

std::variant<std::string, std::wstring> LeArquivo(const std::wstring& caminho) {
  const win::Arquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!win::Aberto(arquivo)) return caminho + L": " + win::TextoDoErro(GetLastError());
  std::string texto;
  char bloco[65536];
  DWORD lidos = 0;
  while (ReadFile(arquivo.get(), bloco, sizeof bloco, &lidos, nullptr) && lidos > 0) texto.append(bloco, lidos);
  return texto;
}

// The program's full path, as CreateProcess would find it (its own folder
// matters: see above).
std::wstring CaminhoDoPrograma(const std::wstring& programa) {
  std::wstring caminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD tamanho = SearchPathW(nullptr, programa.c_str(), L".exe", static_cast<DWORD>(caminho.size()),
                                      caminho.data(), nullptr);
    if (tamanho == 0) return {};
    if (tamanho < caminho.size()) {
      caminho.resize(tamanho);
      return caminho;
    }
    caminho.resize(tamanho);
  }
}

// Seconds as the messages show them (the limits are whole seconds).
std::wstring Segundos(double segundos) { return std::to_wstring(static_cast<long long>(segundos)); }

constexpr wchar_t kSemRelatorio[] =
    L"sem relat\u00f3rio: n\u00e3o chamou a biblioteca, ou n\u00e3o carregou o terminal virtual.";

std::wstring RelatorioTemporario() {
  wchar_t pasta[MAX_PATH + 1] = {};
  wchar_t arquivo[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, pasta);
  if (GetTempFileNameW(pasta, L"kvr", 0, arquivo) == 0) return {};
  return arquivo;
}

// What the program's run came to: the tree's end, or the limit.
struct Desfecho {
  std::wstring motivo;  // why the run counts as failed beside the report; empty: nothing
  std::wstring saida;   // the program's own exit code, as the report's last line tells it
};

Desfecho Roda(reproduz::ArvoreDeProcessos& arvore, double limite) {
  Desfecho desfecho;
  if (!arvore.Espera(limite)) {
    arvore.FechaJanelas();
    const bool fechou = arvore.Espera(reproduz::kGraca);
    if (!fechou) {
      arvore.Encerra();
      arvore.Espera(reproduz::kGraca);
    }
    desfecho.motivo = L"O programa n\u00e3o terminou no limite de " + Segundos(limite) + L" s: " +
                      (fechou ? L"terminou quando suas janelas foram fechadas."
                              : L"suas janelas foram fechadas e, " + Segundos(reproduz::kGraca) +
                                    L" s depois, seus processos encerrados.");
    if (!fechou) desfecho.saida = L"encerrado por KovaReproduz";
  }
  if (const auto& falha = arvore.PrimeiraFalha()) {
    const std::wstring quem = falha->processo == arvore.Programa()
                                  ? L"O programa"
                                  : L"O processo n\u00ba " + std::to_wstring(falha->processo) + L", iniciado por ele,";
    if (!desfecho.motivo.empty()) desfecho.motivo += L"\r\n";
    desfecho.motivo += quem + L" terminou por uma falha: " + reproduz::TextoDoCodigo(falha->codigo) + L".";
  }
  if (desfecho.saida.empty()) desfecho.saida = reproduz::TextoDoCodigo(arvore.CodigoDoPrograma());
  return desfecho;
}

int Executa(const reproduz::Pedido& pedido) {
  const auto ritmo = pedido.velocidade ? kova::RitmoDoTexto(win::ParaUtf8(*pedido.velocidade))
                                       : std::optional<kova::Ritmo>(kova::Ritmo{});
  if (!ritmo)
    return Recusa(L"a velocidade \u201c" + *pedido.velocidade + L"\u201d n\u00e3o \u00e9 um n\u00famero maior que 0 nem \u201cimediata\u201d.");
  const auto limiteDado = pedido.limite ? reproduz::LimiteDoTexto(*pedido.limite) : std::nullopt;
  if (pedido.limite && !limiteDado)
    return Recusa(L"o limite \u201c" + *pedido.limite + L"\u201d n\u00e3o \u00e9 um n\u00famero inteiro de segundos de 1 a 1000000.");

  const std::wstring gravacao = win::CaminhoCompleto(pedido.gravacao);
  // Read through before the program starts, the calls not kept: only where
  // the recording ends.
  reproduz::FimDaGravacao fim;
  const kova::LeituraDoArquivo lida = kova::LeArquivoDaGravacao(gravacao, fim);
  if (const auto* erro = std::get_if<kova::ErroDoArquivo>(&lida))
    return Recusa(L"a grava\u00e7\u00e3o n\u00e3o p\u00f4de ser lida: " + gravacao + L": " + win::TextoDoErro(erro->codigo));
  if (const auto* erro = std::get_if<kova::formato::ErroDeLeitura>(&lida))
    return Recusa(gravacao + L", linha " + std::to_wstring(erro->linha) + L": " + win::DeUtf8(erro->mensagem));
  const double limite = limiteDado ? *limiteDado : reproduz::LimitePadrao(fim.Milissegundos(), *ritmo);

  const std::wstring nossaPasta = Pasta(win::CaminhoDoModulo(nullptr));
  const std::wstring pastaDoTerminal = reproduz::PastaDoTerminalVirtual(nossaPasta);
  if (pastaDoTerminal.empty())
    return Recusa(L"o terminal virtual (LUMQSB32.DLL) n\u00e3o est\u00e1 ao lado de KovaReproduz.exe nem em " +
                  nossaPasta + L"..\\terminal-virtual");
  const std::wstring programa = CaminhoDoPrograma(pedido.programa);
  if (programa.empty()) return Recusa(L"o programa " + pedido.programa + L" n\u00e3o foi encontrado.");
  const std::wstring outra =
      reproduz::OutraBiblioteca(reproduz::PastasAntesDoPath(Pasta(programa)), pastaDoTerminal + L"LUMQSB32.DLL");
  if (!outra.empty())
    return Recusa(L"outra LUMQSB32.DLL (" + outra + L") seria carregada no lugar do terminal virtual: o sistema "
                  L"procura na pasta do programa, nas pastas do sistema e do Windows e na pasta atual antes do PATH. "
                  L"Tire-a de l\u00e1, ou rode o programa de outra pasta.");

  const std::wstring relatorio = RelatorioTemporario();
  if (relatorio.empty()) return Recusa(L"n\u00e3o foi poss\u00edvel criar o arquivo do relat\u00f3rio: " + win::TextoDoErro(GetLastError()));
  SetEnvironmentVariableW(kova::kVariavelReproduz, gravacao.c_str());
  SetEnvironmentVariableW(kova::kVariavelRelatorio, relatorio.c_str());
  SetEnvironmentVariableW(L"KOVASIM_PAINEL", L"0");
  // A speed the environment holds from elsewhere is not this run's.
  SetEnvironmentVariableW(kova::kVariavelVelocidade, pedido.velocidade ? pedido.velocidade->c_str() : nullptr);
  SetEnvironmentVariableW(L"PATH", (pastaDoTerminal + L";" + win::Variavel(L"PATH")).c_str());
  // Held until the end: the replay is the first loader's, never a later one's.
  kova::reproducao::PosseDaReproducao posse(gravacao, relatorio);

  reproduz::ArvoreDeProcessos arvore;
  if (const DWORD erro = arvore.Inicia(programa, reproduz::LinhaDeComando(pedido))) {
    DeleteFileW(relatorio.c_str());
    return Recusa(L"o programa " + programa + L" n\u00e3o p\u00f4de ser iniciado: " + win::TextoDoErro(erro));
  }
  const Desfecho desfecho = Roda(arvore, limite);

  const auto texto = LeArquivo(relatorio);
  DeleteFileW(relatorio.c_str());
  const std::string* lido = std::get_if<std::string>(&texto);
  const bool semRelatorio = lido == nullptr || lido->empty();
  if (semRelatorio && desfecho.motivo.empty())
    return Recusa(L"o programa terminou (c\u00f3digo " + desfecho.saida + L") " + kSemRelatorio);
  if (!semRelatorio && lido->rfind(Reproducao::kNaoReproduzida, 0) == 0) {
    Escreve(stderr, *lido);
    return kNaoReproduz;
  }
  if (!semRelatorio && lido->rfind(Reproducao::kSemDesvios, 0) != 0 && lido->rfind(Reproducao::kComDesvios, 0) != 0)
    return Recusa(L"o relat\u00f3rio n\u00e3o come\u00e7a como um relat\u00f3rio de reprodu\u00e7\u00e3o.");
  // The report, why the run failed beside it, and the program's exit code
  // on the last line.
  Escreve(stdout, semRelatorio ? win::DaJanela(L"O programa terminou " + std::wstring(kSemRelatorio) + L"\r\n") : *lido);
  if (!desfecho.motivo.empty()) Escreve(stdout, win::DaJanela(L"\r\n" + desfecho.motivo + L"\r\n"));
  Escreve(stdout, win::DaJanela(L"Sa\u00edda do programa: " + desfecho.saida + L"\r\n"));
  if (!desfecho.motivo.empty()) return kComDesvios;
  return lido->rfind(Reproducao::kSemDesvios, 0) == 0 ? kSemDesvios : kComDesvios;
}

// The console's output code page, Windows-1252 while KovaReproduz writes
// and put back as it was when it ends: the console is the operator's, and
// what runs in it next expects its own.
class PaginaDoConsole {
 public:
  explicit PaginaDoConsole(UINT pagina) : antes_(GetConsoleOutputCP()) {
    if (antes_ != 0) SetConsoleOutputCP(pagina);
  }
  ~PaginaDoConsole() {
    if (antes_ != 0) SetConsoleOutputCP(antes_);
  }
  PaginaDoConsole(const PaginaDoConsole&) = delete;
  PaginaDoConsole& operator=(const PaginaDoConsole&) = delete;

 private:
  UINT antes_;  // 0: no console
};

}  // namespace

int main() {
  // The report and the messages are Windows-1252 text with CR LF line ends,
  // written as they are: a text stream would make each CR LF a CR CR LF.
  const PaginaDoConsole pagina(1252);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  int quantos = 0;
  LPWSTR* lista = CommandLineToArgvW(GetCommandLineW(), &quantos);
  std::vector<std::wstring> argumentos;
  for (int i = 1; i < quantos; ++i) argumentos.emplace_back(lista[i]);
  LocalFree(lista);
  const auto pedido = reproduz::LePedido(argumentos);
  if (!pedido) {
    Escreve(stderr, win::DaJanela(kUso));
    return kNaoReproduz;
  }
  return Executa(*pedido);
}
