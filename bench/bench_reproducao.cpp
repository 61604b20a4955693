// What a replay holds in memory and how long it takes to load: the virtual
// terminal (LUMQSB32.DLL beside this program) loads a recording with
// KovaSim_Reproduz, as it does for KOVASIM_REPRODUZ, in a process of its
// own for each recording, and the process's private bytes and peak working
// set (GetProcessMemoryInfo) are taken before and after. Two recordings,
// made here with the recording format's own writer: a million lines of a
// till's work (prompts, keys and their echoes, codes, the printer, idle
// runs) and a day of four terminals polled every 10 ms, its idle polling
// folded as the recorder folds it.
//   build/win64/wine-run.sh build/win64/bin/bench_reproducao.exe
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "Gravacao.h"
#include "Series.h"

namespace {

namespace formato = kova::formato;
using Relogio = std::chrono::steady_clock;

constexpr int kLer = formato::kLerBuffer;
constexpr int kEscreve = formato::kEscreveDisplay;
constexpr int kSerial = formato::kEnviaSerial;
constexpr int kCursor = formato::NumeroDaFuncao("PosicionaCursor");
constexpr int kLimpa = formato::NumeroDaFuncao("LimpaDisplay");
constexpr int kCodigo = formato::NumeroDaFuncao("LeituraCodigoBarras");
constexpr int kInicia = formato::NumeroDaFuncao("IniciaComunicacao");

// Writes lines to a file as they come.
class Arquivo {
 public:
  explicit Arquivo(const std::wstring& caminho)
      : arquivo_(CreateFileW(caminho.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    formato::Cabecalho cabecalho;
    cabecalho.versaoGravador = "bench";
    cabecalho.data = "2026-12-31 08:00:00";
    cabecalho.biblioteca = "C:\\Loja\\LUMQSB32.original.dll";
    cabecalho.programa = "Caixa.exe";
    texto_ = formato::LinhaDoCabecalho(cabecalho) + "\r\n";
  }
  ~Arquivo() {
    Descarrega();
    CloseHandle(arquivo_);
  }
  void Linhas(const std::vector<formato::Registro>& registros) {
    formato::AcrescentaLinhas(registros, texto_);
    linhas_ += registros.size();
    if (texto_.size() > (1 << 20)) Descarrega();
  }
  std::size_t Total() const { return linhas_; }

 private:
  void Descarrega() {
    DWORD escritos = 0;
    WriteFile(arquivo_, texto_.data(), static_cast<DWORD>(texto_.size()), &escritos, nullptr);
    texto_.clear();
  }
  HANDLE arquivo_;
  std::string texto_;
  std::size_t linhas_ = 0;
};

// The calls of a program, folded as the recorder folds them.
class Programa {
 public:
  explicit Programa(Arquivo& arquivo) : arquivo_(arquivo) {}
  // The recording closes: the runs in progress are written.
  void Encerra() {
    prontos_.clear();
    series_.Encerra(prontos_);
    arquivo_.Linhas(prontos_);
  }
  void Chama(int funcao, std::initializer_list<int> argumentos, int resultado, const char* texto = nullptr) {
    formato::Registro registro;
    registro.milissegundos = agora;
    registro.thread = thread;
    registro.funcao = funcao;
    registro.argumentos = argumentos;
    registro.temTexto = funcao == kEscreve;
    if (texto != nullptr) registro.texto = texto;
    registro.resultado = resultado;
    prontos_.clear();
    series_.Recebe(std::move(registro), prontos_);
    arquivo_.Linhas(prontos_);
  }
  double agora = 0;
  std::uint32_t thread = 1;

 private:
  Arquivo& arquivo_;
  formato::Series series_;
  std::vector<formato::Registro> prontos_;
};

// One customer at terminal t: a prompt, a wait, a code of 13 digits framed,
// four keys echoed, the receipt's line sent to the printer.
void Venda(Programa& programa, int t, std::uint64_t numero) {
  const auto passo = [&](double ms) { programa.agora += ms; };
  programa.Chama(kLimpa, {t}, 1);
  programa.Chama(kEscreve, {t}, 1, "Passe o produto");
  programa.Chama(kCodigo, {t}, 1);
  for (int i = 0; i < 30; ++i) {  // the operator takes 300 ms
    programa.Chama(kLer, {t}, 0);
    passo(10);
  }
  const std::string codigo = "\x02" "789" + std::to_string(1000000000 + numero % 1000000000) + "\x03";
  for (char byte : codigo) {
    programa.Chama(kLer, {t}, static_cast<unsigned char>(byte));
    passo(0.2);
  }
  programa.Chama(kCursor, {t, 2, 0}, 1);
  programa.Chama(kEscreve, {t}, 1, "Quantidade:");
  for (char tecla : std::string("12\r")) {
    for (int i = 0; i < 20; ++i) {
      programa.Chama(kLer, {t}, 0);
      programa.Chama(kEscreve, {t}, 0, "");
      passo(10);
    }
    programa.Chama(kLer, {t}, static_cast<unsigned char>(tecla));
    const char eco[] = {tecla, '\0'};
    programa.Chama(kEscreve, {t}, 1, eco);
  }
  for (char byte : std::string("Total: R$ 12,34\n")) programa.Chama(kSerial, {t, static_cast<unsigned char>(byte), 'S'}, 1);
}

std::size_t MilhaoDeLinhas(const std::wstring& caminho) {
  Arquivo arquivo(caminho);
  Programa programa(arquivo);
  programa.Chama(kInicia, {}, 1);
  for (std::uint64_t numero = 0; arquivo.Total() < 1'000'000; ++numero) Venda(programa, static_cast<int>(numero % 4), numero);
  programa.Encerra();
  return arquivo.Total();
}

// Ten hours of four terminals: a customer at one of them every minute, the
// program polling all four every 10 ms, an echo after each empty read.
std::size_t DiaDeQuatroTerminais(const std::wstring& caminho) {
  Arquivo arquivo(caminho);
  Programa programa(arquivo);
  programa.Chama(kInicia, {}, 1);
  for (int t = 0; t < 4; ++t) programa.Chama(kEscreve, {t}, 1, "Caixa livre");
  const double fim = 10 * 3600 * 1000.0;
  for (std::uint64_t numero = 0; programa.agora < fim; ++numero) {
    const double proxima = programa.agora + 60'000;
    while (programa.agora < proxima) {
      for (int t = 0; t < 4; ++t) {
        programa.Chama(kLer, {t}, 0);
        programa.Chama(kEscreve, {t}, 0, "");
      }
      programa.agora += 10;
    }
    Venda(programa, static_cast<int>(numero % 4), numero);
  }
  programa.Encerra();
  return arquivo.Total();
}

struct Memoria {
  double privados = 0, pico = 0, conjunto = 0;  // MiB
};
Memoria MemoriaAgora() {
  PROCESS_MEMORY_COUNTERS_EX contadores{};
  contadores.cb = sizeof contadores;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&contadores), sizeof contadores);
  constexpr double kMiB = 1024.0 * 1024.0;
  // Wine leaves PrivateUsage at 0; PagefileUsage is the same commit charge
  // on Windows.
  const SIZE_T privados = contadores.PrivateUsage != 0 ? contadores.PrivateUsage : contadores.PagefileUsage;
  return {static_cast<double>(privados) / kMiB, static_cast<double>(contadores.PeakWorkingSetSize) / kMiB,
          static_cast<double>(contadores.WorkingSetSize) / kMiB};
}

double TamanhoEmMiB(const std::wstring& caminho) {
  WIN32_FILE_ATTRIBUTE_DATA dados{};
  GetFileAttributesExW(caminho.c_str(), GetFileExInfoStandard, &dados);
  return (static_cast<double>(dados.nFileSizeHigh) * 4294967296.0 + dados.nFileSizeLow) / (1024.0 * 1024.0);
}

// In the child: loads the recording and prints one row.
int Carrega(const std::wstring& caminho, const char* nome) {
  SetEnvironmentVariableW(L"KOVASIM_PAINEL", L"0");
  const HMODULE terminal = LoadLibraryW(L"LUMQSB32.DLL");
  using Reproduz = int(__stdcall*)(const char*, double, char*, int);
  const auto reproduz =
      terminal != nullptr ? reinterpret_cast<Reproduz>(reinterpret_cast<void*>(GetProcAddress(terminal, "KovaSim_Reproduz")))
                          : nullptr;
  if (reproduz == nullptr) {
    std::printf("the virtual terminal (LUMQSB32.DLL with KovaSim_Reproduz) is not beside this program\n");
    return 2;
  }
  char caminho1252[MAX_PATH * 2];
  WideCharToMultiByte(1252, 0, caminho.c_str(), -1, caminho1252, sizeof caminho1252, nullptr, nullptr);
  const Memoria antes = MemoriaAgora();
  char erro[512] = {};
  const auto inicio = Relogio::now();
  const int iniciou = reproduz(caminho1252, 1.0, erro, sizeof erro);
  const double ms = std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
  const Memoria depois = MemoriaAgora();
  if (!iniciou) {
    std::printf("%s: not replayed: %s\n", nome, erro);
    return 2;
  }
  const double arquivo = TamanhoEmMiB(caminho);
  const double privados = depois.privados - antes.privados;
  const double pico = depois.pico - antes.conjunto;
  std::printf("%-22s %9.1f %9.0f %11.1f %5.2fx %11.1f %5.2fx\n", nome, arquivo, ms, privados, privados / arquivo, pico,
              pico / arquivo);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wchar_t temporaria[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temporaria);
  const std::wstring milhao = std::wstring(temporaria) + L"bench-reproducao-milhao.txt";
  const std::wstring dia = std::wstring(temporaria) + L"bench-reproducao-dia.txt";
  if (argc == 3) return Carrega(std::string(argv[1]) == "milhao" ? milhao : dia, argv[2]);

  const std::size_t linhasDoMilhao = MilhaoDeLinhas(milhao);
  const std::size_t linhasDoDia = DiaDeQuatroTerminais(dia);
  std::printf("Recordings made: %zu lines; a day of four terminals in %zu lines\n", linhasDoMilhao, linhasDoDia);
  std::printf("Loading a recording into a replay (KovaSim_Reproduz), each in a process of its own;\n"
              "memory added by the load, in MiB and as a multiple of the file\n");
  std::printf("%-22s %9s %9s %11s %6s %11s %6s\n", "recording", "file MiB", "load ms", "private", "", "peak WS", "");
  wchar_t programa[MAX_PATH];
  GetModuleFileNameW(nullptr, programa, MAX_PATH);
  int resultado = 0;
  for (const auto& [qual, nome] : {std::pair{L"milhao", L"\"1,000,000 lines\""}, std::pair{L"dia", L"\"four terminals, 10 h\""}}) {
    std::wstring linha = L"\"" + std::wstring(programa) + L"\" " + qual + L" " + nome;
    STARTUPINFOW partida{};
    partida.cb = sizeof partida;
    PROCESS_INFORMATION processo{};
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &partida, &processo)) return 2;
    WaitForSingleObject(processo.hProcess, INFINITE);
    DWORD codigo = 0;
    GetExitCodeProcess(processo.hProcess, &codigo);
    resultado = resultado != 0 ? resultado : static_cast<int>(codigo);
    CloseHandle(processo.hThread);
    CloseHandle(processo.hProcess);
  }
  DeleteFileW(milhao.c_str());
  DeleteFileW(dia.c_str());
  return resultado;
}
