// The exported functions of our LUMQSB32.DLL: the eleven functions of the
// device library and the KovaSim_ control functions, each a thin call into the
// one network of virtual terminals. The eleven are exported by the definition
// file the build writes from device/LUMQSB32.funcoes, the KovaSim_ functions by
// their KOVASIM_API (dllexport, entrada/CMakeLists.txt); all by plain names.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "Ambiente.h"
#include "Barreira.h"
#include "Controle.h"
#include "KovaSim.h"
#include "LUMQSB32.h"
#include "PaginaDeCodigo.h"
#include "Painel.h"
#include "Rede.h"
#include "RedeDoProcesso.h"
#include "ReproducaoNoProcesso.h"
#include "RoteiroNoProcesso.h"
#include "TravaDoSistema.h"

namespace {

LONGLONG Contador() {
  LARGE_INTEGER contador{};
  QueryPerformanceCounter(&contador);
  return contador.QuadPart;
}

double MilissegundosPorTique() {
  LARGE_INTEGER frequencia{};
  QueryPerformanceFrequency(&frequencia);
  return 1000.0 / static_cast<double>(frequencia.QuadPart);
}

const LONGLONG kCarga = kova::reproducao::InicioDoRelogio(Contador());
const double kMilissegundosPorTique = MilissegundosPorTique();

// Milliseconds since the library was loaded (see InicioDoRelogio), to a
// fraction of a millisecond.
double DesdeACarga() { return static_cast<double>(Contador() - kCarga) * kMilissegundosPorTique; }

}  // namespace

kova::Rede& kova::RedeDoProcesso() {
  static Rede rede(DesdeACarga, Rede::kLimiteChamadas, {}, std::make_unique<SecaoCritica>(),
                   [] { return static_cast<std::uint32_t>(GetCurrentThreadId()); }, std::make_unique<SecaoCritica>());
  return rede;
}

namespace {

kova::Rede& UnicaRede() { return kova::RedeDoProcesso(); }

// The network with its lock held: an exported function uses it through a
// temporary of this type, which keeps the lock until the end of the
// statement that uses it.
class Travada {
 public:
  explicit Travada(kova::Rede& rede) : trava_(rede.Trava()), rede_(rede) {}
  kova::Rede* operator->() const { return &rede_; }
  kova::Rede& operator*() const { return rede_; }

 private:
  kova::Rede::Travamento trava_;
  kova::Rede& rede_;
};

Travada Modelo() { return Travada(UnicaRede()); }

// The network as the eleven library functions reach it: a call may start
// the replay or the script the environment names and bring up the panel
// first (see ReproducaoNoProcesso.h, RoteiroNoProcesso.h and Painel.h),
// before the lock is taken; once the call is answered, the lock still held,
// the report file of the replay or the script may be brought up to date.
class ChamadaDaBiblioteca : public Travada {
 public:
  ChamadaDaBiblioteca() : Travada(UnicaRede()) {}
  ~ChamadaDaBiblioteca() {
    kova::Barreira([&] {
      kova::reproducao::AposChamada(**this);
      kova::roteiro::AposChamada(**this);
    });
  }
  ChamadaDaBiblioteca(const ChamadaDaBiblioteca&) = delete;
  ChamadaDaBiblioteca& operator=(const ChamadaDaBiblioteca&) = delete;
};

ChamadaDaBiblioteca Biblioteca() {
  kova::reproducao::DoAmbiente(UnicaRede());
  kova::roteiro::DoAmbiente(UnicaRede());
  kova::painel::AoChamarBiblioteca(UnicaRede());
  return {};
}

// A text copied for the caller: up to tamanho - 1 characters and a zero;
// its whole length.
template <class Texto>
int Copia(const Texto& texto, typename Texto::value_type* destino, int tamanho) {
  if (destino != nullptr && tamanho > 0) {
    const std::size_t copiados = std::min(texto.size(), static_cast<std::size_t>(tamanho - 1));
    std::copy_n(texto.data(), copiados, destino);
    destino[copiados] = 0;
  }
  return static_cast<int>(texto.size());
}

// A path or a text given as char*, in the system's ANSI code page: the one
// in which the programs that pass it (an Ansi string marshalled by the
// runtime, a string of a language without wide strings) hold it. The
// terminal's texts stay Windows-1252. A null path is an empty one.
std::wstring DoSistema(const char* texto) { return texto != nullptr ? win::ParaUtf16(CP_ACP, texto) : L""; }
std::string ParaOSistema(const std::wstring& texto) { return win::DeUtf16(CP_ACP, texto); }
std::wstring Largo(const wchar_t* texto) { return texto != nullptr ? texto : L""; }

// The replay of the recording at `caminho` (empty: none given): what keeps
// it from starting, or nothing.
std::wstring Reproduz(const std::wstring& caminho, double fator) {
  if (caminho.empty()) return L"Nenhuma grava\u00e7\u00e3o indicada.";
  if (!(fator >= 0)) return L"A velocidade deve ser 0 (imediata) ou maior que 0.";
  const kova::Ritmo ritmo{fator > 0 ? fator : 1.0, fator == 0};
  return kova::reproducao::Reproduz(UnicaRede(), win::CaminhoCompleto(caminho), ritmo);
}

// The script at `caminho` (empty: none given) started: what keeps it from
// starting, or nothing.
std::wstring Roteiro(const std::wstring& caminho) {
  if (caminho.empty()) return L"Nenhum roteiro indicado.";
  return kova::roteiro::Inicia(UnicaRede(), win::CaminhoCompleto(caminho));
}

}  // namespace

using kova::Barreira;

extern "C" {

int LUMQSB32_API Lumarq_KOVA_IniciaComunicacao() {
  return Barreira([&] { return Biblioteca()->IniciaComunicacao(); });
}
int LUMQSB32_API Lumarq_KOVA_FechaComunicacao() {
  return Barreira([&] { return Biblioteca()->FechaComunicacao(); });
}
int LUMQSB32_API Lumarq_KOVA_SelecionaProtocolo(int protocolo) {
  return Barreira([&] { return Biblioteca()->SelecionaProtocolo(protocolo); });
}
int LUMQSB32_API Lumarq_KOVA_LimpaDisplay(int terminal) {
  return Barreira([&] { return Biblioteca()->LimpaDisplay(terminal); });
}

int LUMQSB32_API Lumarq_KOVA_EscreveDisplay(int terminal, const char* texto) {
  return Barreira([&] {
    // The script's patterns are matched before the model's lock is taken:
    // a long text against many patterns holds no other call up.
    kova::roteiro::PreviaDoTexto previa = kova::roteiro::PreveTexto(UnicaRede(), texto);
    const ChamadaDaBiblioteca chamada = Biblioteca();
    return chamada->EscreveDisplay(terminal, kova::roteiro::Antecipa(*chamada, previa));
  });
}

int LUMQSB32_API Lumarq_KOVA_PosicionaCursor(int terminal, int linha, int coluna) {
  return Barreira([&] { return Biblioteca()->PosicionaCursor(terminal, linha, coluna); });
}

int LUMQSB32_API Lumarq_KOVA_LerBuffer(int terminal) {
  return Barreira([&] { return Biblioteca()->LerBuffer(terminal); });
}

int LUMQSB32_API Lumarq_KOVA_EnviaSerial(int terminal, unsigned char dado, char porta) {
  return Barreira([&] { return Biblioteca()->EnviaSerial(terminal, dado, porta); });
}

int LUMQSB32_API Lumarq_KOVA_VersaoFirmware(int terminal) {
  return Barreira([&] { return Biblioteca()->VersaoFirmware(terminal); });
}
int LUMQSB32_API Lumarq_KOVA_ComandoGenerico(int terminal, int comando) {
  return Barreira([&] { return Biblioteca()->ComandoGenerico(terminal, comando); });
}
int LUMQSB32_API Lumarq_KOVA_LeituraCodigoBarras(int terminal) {
  return Barreira([&] { return Biblioteca()->LeituraCodigoBarras(terminal); });
}

void KOVASIM_API KovaSim_Reinicia() {
  Barreira([&] { Modelo()->Reinicia(); });
}

int KOVASIM_API KovaSim_NumeroChamadas() {
  return Barreira([&] { return static_cast<int>(Modelo()->Chamadas().size()); });
}

int KOVASIM_API KovaSim_LerChamada(int indice, KovaSimChamada* chamada) {
  return Barreira([&] {
    const Travada modelo = Modelo();
    const auto& chamadas = modelo->Chamadas();
    if (indice < 0 || static_cast<std::size_t>(indice) >= chamadas.size()) return 0;
    if (chamada == nullptr) return 1;
    const kova::Chamada& registrada = chamadas[indice];
    *chamada = KovaSimChamada{};
    chamada->funcao = registrada.funcao;
    chamada->numeroArgumentos = registrada.numeroArgumentos;
    std::copy(registrada.argumentos.begin(), registrada.argumentos.end(), chamada->argumentos);
    chamada->temTexto = registrada.temTexto ? 1 : 0;
    chamada->tamanhoTexto = registrada.tamanhoTexto;
    const std::size_t copiados = std::min(registrada.texto.size(), sizeof chamada->texto - 1);
    std::memcpy(chamada->texto, registrada.texto.data(), copiados);
    chamada->resultado = registrada.resultado;
    chamada->milissegundos = static_cast<unsigned>(registrada.milissegundos);
    chamada->thread = registrada.thread;
    return 1;
  });
}

void KOVASIM_API KovaSim_LimpaChamadas() {
  Barreira([&] { Modelo()->LimpaChamadas(); });
}

int KOVASIM_API KovaSim_ComunicacaoAberta() {
  return Barreira([&] { return Modelo()->ComunicacaoAberta() ? 1 : 0; });
}
int KOVASIM_API KovaSim_Protocolo() {
  return Barreira([&] { return Modelo()->Protocolo(); });
}

void KOVASIM_API KovaSim_DefinePresente(int terminal, int presente) {
  Barreira([&] { Modelo()->DefinePresente(terminal, presente != 0); });
}

void KOVASIM_API KovaSim_EnfileiraBytes(int terminal, const unsigned char* bytes, int quantidade) {
  Barreira([&] {
    if (bytes == nullptr || quantidade <= 0) return;
    Modelo()->EnfileiraBytes(terminal, std::span(bytes, static_cast<std::size_t>(quantidade)));
  });
}

void KOVASIM_API KovaSim_EnfileiraPausa(int terminal, int leituras) {
  Barreira([&] { Modelo()->EnfileiraPausa(terminal, leituras); });
}
int KOVASIM_API KovaSim_Pendentes(int terminal) {
  return Barreira([&] { return Modelo()->Consulta(terminal).Pendentes(); });
}
void KOVASIM_API KovaSim_DefineRuido(int terminal, int valor) {
  Barreira([&] { Modelo()->DefineRuido(terminal, valor); });
}

void KOVASIM_API KovaSim_DefineCustoChamada(int microssegundos) {
  Barreira([&] { Modelo()->DefineCustoChamada(static_cast<std::uint32_t>(std::max(microssegundos, 0))); });
}
int KOVASIM_API KovaSim_CustoChamada() {
  return Barreira([&] { return static_cast<int>(Modelo()->CustoChamada()); });
}

int KOVASIM_API KovaSim_LeitorArmado(int terminal) {
  return Barreira([&] { return Modelo()->Consulta(terminal).LeitorArmado() ? 1 : 0; });
}

int KOVASIM_API KovaSim_Leitura(int terminal, const char* codigo) {
  return Barreira([&] { return Modelo()->Leitura(terminal, codigo != nullptr ? codigo : "") ? 1 : 0; });
}

int KOVASIM_API KovaSim_TeclaEsc(int terminal) {
  return Barreira([&] { return Modelo()->TeclaEsc(terminal) ? 1 : 0; });
}
int KOVASIM_API KovaSim_TimeoutLeitor(int terminal) {
  return Barreira([&] { return Modelo()->TimeoutLeitor(terminal) ? 1 : 0; });
}

int KOVASIM_API KovaSim_LerDisplay(int terminal, int linha, char* destino, int tamanho) {
  return Barreira([&] {
    const std::string texto = Modelo()->Consulta(terminal).Linha(linha);
    if (texto.empty() || destino == nullptr || tamanho <= static_cast<int>(texto.size())) return 0;
    std::memcpy(destino, texto.data(), texto.size());
    destino[texto.size()] = '\0';
    return 1;
  });
}

int KOVASIM_API KovaSim_LerCursor(int terminal, int* linha, int* coluna, int* estilo) {
  return Barreira([&] {
    const Travada modelo = Modelo();
    const kova::Terminal& estado = modelo->Consulta(terminal);
    if (linha != nullptr) *linha = estado.LinhaCursor();
    if (coluna != nullptr) *coluna = estado.ColunaCursor();
    if (estilo != nullptr) *estilo = estado.EstiloCursor();
    return 1;
  });
}

int KOVASIM_API KovaSim_LerSerial(int terminal, char porta, unsigned char* destino, int tamanho) {
  return Barreira([&] {
    const Travada modelo = Modelo();
    const auto& bytes = modelo->Consulta(terminal).Serial(porta);
    if (destino != nullptr && tamanho > 0) {
      const std::size_t copiados = std::min(bytes.size(), static_cast<std::size_t>(tamanho));
      std::memcpy(destino, bytes.data(), copiados);
    }
    return static_cast<int>(bytes.size());
  });
}

void KOVASIM_API KovaSim_RecusaSerial(int enesima) {
  Barreira([&] { Modelo()->RecusaSerial(enesima); });
}

HWND KOVASIM_API KovaSim_MostraPainel() {
  return Barreira([&] { return kova::painel::Mostra(UnicaRede()); });
}
void KOVASIM_API KovaSim_FechaPainel() {
  Barreira([&] { kova::painel::Fecha(); });
}

int KOVASIM_API KovaSim_Reproduz(const char* caminho, double fator, char* erro, int tamanhoErro) {
  return Barreira([&] {
    const std::wstring problema = Reproduz(DoSistema(caminho), fator);
    Copia(ParaOSistema(problema), erro, tamanhoErro);
    return problema.empty() ? 1 : 0;
  });
}

int KOVASIM_API KovaSim_ReproduzW(const wchar_t* caminho, double fator, wchar_t* erro, int tamanhoErro) {
  return Barreira([&] {
    const std::wstring problema = Reproduz(Largo(caminho), fator);
    Copia(problema, erro, tamanhoErro);
    return problema.empty() ? 1 : 0;
  });
}

int KOVASIM_API KovaSim_RelatorioReproducao(char* destino, int tamanho) {
  return Barreira([&] { return Copia(kova::reproducao::Relatorio(*Modelo()), destino, tamanho); });
}

void KOVASIM_API KovaSim_EncerraReproducao() {
  Barreira([&] { kova::reproducao::Encerra(*Modelo()); });
}

int KOVASIM_API KovaSim_Roteiro(const char* caminho, char* erro, int tamanhoErro) {
  return Barreira([&] {
    const std::wstring problema = Roteiro(DoSistema(caminho));
    Copia(ParaOSistema(problema), erro, tamanhoErro);
    return problema.empty() ? 1 : 0;
  });
}

int KOVASIM_API KovaSim_RoteiroW(const wchar_t* caminho, wchar_t* erro, int tamanhoErro) {
  return Barreira([&] {
    const std::wstring problema = Roteiro(Largo(caminho));
    Copia(problema, erro, tamanhoErro);
    return problema.empty() ? 1 : 0;
  });
}

int KOVASIM_API KovaSim_RelatorioRoteiro(char* destino, int tamanho) {
  return Barreira([&] { return Copia(kova::roteiro::Relatorio(*Modelo()), destino, tamanho); });
}

int KOVASIM_API KovaSim_EstadoRoteiro(char* destino, int tamanho) {
  return Barreira([&] { return Copia(kova::roteiro::Estado(*Modelo()), destino, tamanho); });
}

void KOVASIM_API KovaSim_EncerraRoteiro() {
  Barreira([&] { kova::roteiro::Encerra(*Modelo()); });
}

void KOVASIM_API KovaSim_EncerraControle() {
  Barreira([] { kova::controle::Encerra(); });
}

}  // extern "C"
