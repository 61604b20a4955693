// KovaReproduz: runs a program against a recording (or a script) replayed
// by the virtual terminal beside it, waits for it and every process it
// starts up to a limit, prints the report with the program's exit code on
// its last line, and exits as CodigoDeSaida.h says; --converte writes a
// recording as a script (ConversaoDaGravacao.h). The story is in README.md.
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
#include "ArquivoInteiro.h"
#include "CaminhoDoModulo.h"
#include "CodigoDeSaida.h"
#include "ConversaoDaGravacao.h"
#include "Gravacao.h"
#include "JUnit.h"
#include "RelatorioDoRoteiro.h"
#include "Roteiro.h"
#include "RoteiroNoProcesso.h"
#include "Unicode1252.h"
#include "LeituraDoArquivo.h"
#include "Limite.h"
#include "NomeDoArquivo.h"
#include "OutraBiblioteca.h"
#include "CargaUnica.h"
#include "PosseDaReproducao.h"
#include "Reproducao.h"
#include "TerminalVirtual.h"
#include "Texto1252.h"
#include "TextoDoErro.h"
#include "Utf8.h"

namespace {

namespace reproduz = kova::reproduz;
using kova::Reproducao;

constexpr wchar_t kUso[] =
    L"Uso: KovaReproduz [--velocidade N|imediata] [--limite <segundos>] [--junit <arquivo.xml>]\r\n"
    L"                  <grava\u00e7\u00e3o> <programa> [argumentos]\r\n"
    L"     KovaReproduz [--limite <segundos>] [--junit <arquivo.xml>] --roteiro <roteiro> <programa> [argumentos]\r\n"
    L"     KovaReproduz --converte <grava\u00e7\u00e3o>  (escreve a grava\u00e7\u00e3o como roteiro na sa\u00edda)\r\n"
    L"Roda o programa contra a grava\u00e7\u00e3o no terminal virtual: a LUMQSB32.DLL ao lado de\r\n"
    L"KovaReproduz.exe ou, se essa n\u00e3o for o terminal virtual, a de ..\\terminal-virtual.\r\n"
    L"Espera o programa e os processos que ele iniciar at\u00e9 o limite (sem --limite: a dura\u00e7\u00e3o da\r\n"
    L"grava\u00e7\u00e3o na velocidade pedida e mais 5 minutos).\r\n";

// The streams are binary (see main): the texts carry their own CR LF.
void Escreve(FILE* saida, const std::string& bytes1252) {
  std::fwrite(bytes1252.data(), 1, bytes1252.size(), saida);
  std::fflush(saida);
}

int Recusa(const std::wstring& motivo) {
  Escreve(stderr, win::DaJanela(L"KovaReproduz: " + motivo + L"\r\n"));
  return reproduz::kNaoReproduz.codigo;
}

std::wstring Pasta(const std::wstring& caminho) { return caminho.substr(0, caminho.find_last_of(L"\\/") + 1); }

using win::LeArquivoInteiro;

// The program's full path, as CreateProcess would find it (its own folder
// matters: OutraBiblioteca.h).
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
  std::optional<std::string> relatorio;  // none: none written, or an empty one
  ULONGLONG milissegundos = 0;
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

// What the program runs against, and how its report begins.
struct Alvo {
  const wchar_t* variavel;  // names the file for the virtual terminal
  const wchar_t* outra;     // the other kind's, which this run clears
  std::string_view passou, falhou, naoUsado;
};
constexpr Alvo kGravacao{kova::kVariavelReproduz, kova::roteiro::kVariavelRoteiro, Reproducao::kSemDesvios,
                         Reproducao::kComDesvios, Reproducao::kNaoReproduzida};
constexpr Alvo kRoteiro{kova::roteiro::kVariavelRoteiro, kova::kVariavelReproduz, kova::roteiro::kCumprido,
                        kova::roteiro::kNaoCumprido, kova::roteiro::kNaoLido};

// The verdict for CI: one case per expectation of a script, and one for the
// program's run; one case for a recording.
reproduz::SuiteJUnit SuiteDoVeredito(bool roteiro, const std::wstring& arquivo, const std::string& relatorio,
                                     const std::wstring& motivo) {
  namespace formato = kova::formato;
  reproduz::SuiteJUnit suite;
  suite.nome = win::ParaUtf8(win::NomeDoArquivo(arquivo));
  const std::string porQue = win::ParaUtf8(motivo);
  if (roteiro) {
    for (const auto& expectativa : kova::roteiro::ExpectativasDoRelatorio(relatorio)) {
      reproduz::CasoJUnit caso{formato::Utf8De1252(expectativa.nome), std::nullopt, formato::Utf8De1252(expectativa.detalhe)};
      if (!expectativa.cumprida) caso.falha = caso.detalhe.substr(0, caso.detalhe.find('\r'));
      suite.casos.push_back(std::move(caso));
    }
    reproduz::CasoJUnit execucao{"execu\u00e7\u00e3o do programa", std::nullopt, porQue};
    if (!motivo.empty()) execucao.falha = porQue.substr(0, porQue.find('\r'));
    suite.casos.push_back(std::move(execucao));
    return suite;
  }
  reproduz::CasoJUnit caso{suite.nome, std::nullopt, formato::Utf8De1252(relatorio) + (porQue.empty() ? "" : "\r\n" + porQue)};
  if (relatorio.rfind(Reproducao::kSemDesvios, 0) != 0) {
    // The first line after the report's first that says something: its
    // first divergence.
    std::size_t linha = relatorio.find("\r\n");
    while (linha != std::string::npos && relatorio.compare(linha, 4, "\r\n\r\n") == 0) linha += 2;
    const std::size_t inicio = linha == std::string::npos ? relatorio.size() : linha + 2;
    caso.falha = formato::Utf8De1252(relatorio.substr(inicio, relatorio.find("\r\n", inicio) - inicio));
  }
  if (!caso.falha && !motivo.empty()) caso.falha = porQue.substr(0, porQue.find('\r'));
  suite.casos.push_back(std::move(caso));
  return suite;
}

// --converte: the recording as a script, on standard output.
int Converte(const reproduz::Pedido& pedido) {
  const std::wstring caminho = win::CaminhoCompleto(pedido.gravacao);
  const auto arquivo = LeArquivoInteiro(caminho);
  if (const auto* erro = std::get_if<std::wstring>(&arquivo))
    return Recusa(L"a grava\u00e7\u00e3o n\u00e3o p\u00f4de ser lida: " + *erro);
  const auto lida = kova::formato::LeGravacao(std::get<std::string>(arquivo));
  if (const auto* erro = std::get_if<kova::formato::ErroDeLeitura>(&lida))
    return Recusa(caminho + L", linha " + std::to_wstring(erro->linha) + L": " + win::DeUtf8(erro->mensagem));
  Escreve(stdout, kova::roteiro::RoteiroDaGravacao(std::get<kova::formato::Gravacao>(lida),
                                                    win::DaJanela(win::NomeDoArquivo(caminho))));
  return reproduz::kSemDesvios.codigo;
}

// A run checked before anything starts: what it runs against, for how
// long, which program, which virtual terminal.
struct Preparo {
  const Alvo* alvo = nullptr;
  std::wstring caminho;  // the recording or the script, in full
  double limite = 0;
  std::wstring programa;         // in full
  std::wstring pastaDoTerminal;  // with its final backslash
};

// The recording or the script read through, before the program starts;
// the limit it leaves (the given one, or the recording's own), or why it
// cannot be used.
std::variant<double, std::wstring> LeOAlvo(const Preparo& preparo, std::optional<double> limiteDado,
                                           const kova::Ritmo& ritmo) {
  const double limite = limiteDado.value_or(reproduz::kFolgaDoLimite);
  if (preparo.alvo == &kRoteiro) {
    const auto arquivo = LeArquivoInteiro(preparo.caminho);
    if (const auto* erro = std::get_if<std::wstring>(&arquivo)) return L"o roteiro n\u00e3o p\u00f4de ser lido: " + *erro;
    const auto lido = kova::roteiro::LeRoteiro(std::get<std::string>(arquivo));
    if (const auto* erro = std::get_if<kova::roteiro::ErroDoRoteiro>(&lido))
      return preparo.caminho + L", " + win::DeUtf8(kova::roteiro::TextoDoErro(*erro));
    return limite;
  }
  // The calls not kept: only where the recording ends.
  reproduz::FimDaGravacao fim;
  const kova::LeituraDoArquivo lida = kova::LeArquivoDaGravacao(preparo.caminho, fim);
  if (const auto* erro = std::get_if<kova::ErroDoArquivo>(&lida))
    return L"a grava\u00e7\u00e3o n\u00e3o p\u00f4de ser lida: " + preparo.caminho + L": " + win::TextoDoErro(erro->codigo);
  if (const auto* erro = std::get_if<kova::formato::ErroDeLeitura>(&lida))
    return preparo.caminho + L", linha " + std::to_wstring(erro->linha) + L": " + win::DeUtf8(erro->mensagem);
  return limiteDado ? limite : reproduz::LimitePadrao(fim.Milissegundos(), ritmo);
}

// The run the command line asks for, or why it cannot be made.
std::variant<Preparo, std::wstring> Prepara(const reproduz::Pedido& pedido) {
  const auto ritmo = pedido.velocidade ? kova::RitmoDoTexto(win::ParaUtf8(*pedido.velocidade))
                                       : std::optional<kova::Ritmo>(kova::Ritmo{});
  if (!ritmo)
    return L"a velocidade \u201c" + *pedido.velocidade + L"\u201d n\u00e3o \u00e9 um n\u00famero maior que 0 nem \u201cimediata\u201d.";
  const auto limiteDado = pedido.limite ? reproduz::LimiteDoTexto(*pedido.limite) : std::nullopt;
  if (pedido.limite && !limiteDado)
    return L"o limite \u201c" + *pedido.limite + L"\u201d n\u00e3o \u00e9 um n\u00famero inteiro de segundos de 1 a 1000000.";

  Preparo preparo;
  preparo.alvo = pedido.roteiro ? &kRoteiro : &kGravacao;
  preparo.caminho = win::CaminhoCompleto(pedido.roteiro ? *pedido.roteiro : pedido.gravacao);
  const auto limite = LeOAlvo(preparo, limiteDado, *ritmo);
  if (const auto* motivo = std::get_if<std::wstring>(&limite)) return *motivo;
  preparo.limite = std::get<double>(limite);

  const std::wstring nossaPasta = Pasta(win::CaminhoDoModulo(nullptr));
  preparo.pastaDoTerminal = reproduz::PastaDoTerminalVirtual(nossaPasta);
  if (preparo.pastaDoTerminal.empty())
    return L"o terminal virtual (LUMQSB32.DLL) n\u00e3o est\u00e1 ao lado de KovaReproduz.exe nem em " + nossaPasta +
           L"..\\terminal-virtual";
  preparo.programa = CaminhoDoPrograma(pedido.programa);
  if (preparo.programa.empty()) return L"o programa " + pedido.programa + L" n\u00e3o foi encontrado.";
  const std::wstring outra = reproduz::OutraBiblioteca(reproduz::PastasAntesDoPath(Pasta(preparo.programa)),
                                                       preparo.pastaDoTerminal + L"LUMQSB32.DLL");
  if (!outra.empty())
    return L"outra LUMQSB32.DLL (" + outra + L") seria carregada no lugar do terminal virtual: o sistema "
           L"procura na pasta do programa, nas pastas do sistema e do Windows e na pasta atual antes do PATH. "
           L"Tire-a de l\u00e1, ou rode o programa de outra pasta.";
  return preparo;
}

// The program run in `arvore` up to the limit, the report read and
// removed; or why the program could not be started.
std::variant<Desfecho, std::wstring> Corre(const reproduz::Pedido& pedido, const Preparo& preparo,
                                           const std::wstring& relatorio, reproduz::ArvoreDeProcessos& arvore) {
  const ULONGLONG inicio = GetTickCount64();
  if (const DWORD erro = arvore.Inicia(preparo.programa, reproduz::LinhaDeComando(pedido))) {
    DeleteFileW(relatorio.c_str());
    return L"o programa " + preparo.programa + L" n\u00e3o p\u00f4de ser iniciado: " + win::TextoDoErro(erro);
  }
  Desfecho desfecho = Roda(arvore, preparo.limite);
  desfecho.milissegundos = GetTickCount64() - inicio;
  auto texto = LeArquivoInteiro(relatorio);
  DeleteFileW(relatorio.c_str());
  if (auto* lido = std::get_if<std::string>(&texto); lido != nullptr && !lido->empty()) desfecho.relatorio = std::move(*lido);
  return desfecho;
}

// The verdict: the report, why the run failed beside it and the program's
// exit code on the last line, the JUnit file; KovaReproduz's exit code.
int Julga(const reproduz::Pedido& pedido, const Preparo& preparo, const Desfecho& desfecho) {
  const Alvo& alvo = *preparo.alvo;
  const std::optional<std::string>& lido = desfecho.relatorio;
  if (!lido && desfecho.motivo.empty())
    return Recusa(L"o programa terminou (c\u00f3digo " + desfecho.saida + L") " + kSemRelatorio);
  if (lido && lido->rfind(alvo.naoUsado, 0) == 0) {
    Escreve(stderr, *lido);
    return reproduz::kNaoReproduz.codigo;
  }
  if (lido && lido->rfind(alvo.passou, 0) != 0 && lido->rfind(alvo.falhou, 0) != 0)
    return Recusa(pedido.roteiro ? L"o relat\u00f3rio n\u00e3o come\u00e7a como um relat\u00f3rio de roteiro."
                                 : L"o relat\u00f3rio n\u00e3o come\u00e7a como um relat\u00f3rio de reprodu\u00e7\u00e3o.");
  const std::string corpo = lido ? *lido : win::DaJanela(L"O programa terminou " + std::wstring(kSemRelatorio) + L"\r\n");
  Escreve(stdout, corpo);
  if (!desfecho.motivo.empty()) Escreve(stdout, win::DaJanela(L"\r\n" + desfecho.motivo + L"\r\n"));
  Escreve(stdout, win::DaJanela(L"Sa\u00edda do programa: " + desfecho.saida + L"\r\n"));
  if (pedido.junit) {
    reproduz::SuiteJUnit suite = SuiteDoVeredito(pedido.roteiro.has_value(), preparo.caminho, corpo, desfecho.motivo);
    suite.milissegundos = desfecho.milissegundos;
    if (!win::EscreveArquivoInteiro(win::CaminhoCompleto(*pedido.junit), reproduz::JUnit(suite)))
      return Recusa(L"o arquivo JUnit " + *pedido.junit + L" n\u00e3o p\u00f4de ser escrito: " + win::TextoDoErro(GetLastError()));
  }
  if (!desfecho.motivo.empty() || !lido) return reproduz::kComDesvios.codigo;
  return lido->rfind(alvo.passou, 0) == 0 ? reproduz::kSemDesvios.codigo : reproduz::kComDesvios.codigo;
}

int Executa(const reproduz::Pedido& pedido) {
  if (pedido.converte) return Converte(pedido);
  const auto preparado = Prepara(pedido);
  if (const auto* motivo = std::get_if<std::wstring>(&preparado)) return Recusa(*motivo);
  const Preparo& preparo = std::get<Preparo>(preparado);
  const std::wstring relatorio = RelatorioTemporario();
  if (relatorio.empty())
    return Recusa(L"n\u00e3o foi poss\u00edvel criar o arquivo do relat\u00f3rio: " + win::TextoDoErro(GetLastError()));
  SetEnvironmentVariableW(preparo.alvo->variavel, preparo.caminho.c_str());
  SetEnvironmentVariableW(preparo.alvo->outra, nullptr);
  SetEnvironmentVariableW(kova::kVariavelRelatorio, relatorio.c_str());
  SetEnvironmentVariableW(L"KOVASIM_PAINEL", L"0");
  // A speed the environment holds from elsewhere is not this run's.
  SetEnvironmentVariableW(kova::kVariavelVelocidade, pedido.velocidade ? pedido.velocidade->c_str() : nullptr);
  SetEnvironmentVariableW(L"PATH", (preparo.pastaDoTerminal + L";" + win::Variavel(L"PATH")).c_str());
  // Both held until the end: the replay or the script is the first
  // loader's, never a later one's; the tree's job ends what is left of it.
  kova::reproducao::PosseDaReproducao posse(preparo.caminho, relatorio);
  reproduz::ArvoreDeProcessos arvore(reproduz::EnsaioDoAmbiente());
  const auto desfecho = Corre(pedido, preparo, relatorio, arvore);
  if (const auto* motivo = std::get_if<std::wstring>(&desfecho)) return Recusa(*motivo);
  return Julga(pedido, preparo, std::get<Desfecho>(desfecho));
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
    Escreve(stderr, win::DaJanela(kUso + reproduz::FraseDosCodigos()));
    return reproduz::kNaoReproduz.codigo;
  }
  return Executa(*pedido);
}
