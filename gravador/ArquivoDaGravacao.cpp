// Opening the recording's file and writing to it through a mapped view.
#include "ArquivoDaGravacao.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>

#include "Ambiente.h"
#include "TextoDoErro.h"

namespace kova::gravador {
namespace {

// The file grows ahead of its text by as much as it holds, from kMenorPasso
// to kMaiorPasso at a time: each growth maps the view anew, a slow call.
constexpr std::size_t kMenorPasso = 64 * 1024;
constexpr std::size_t kMaiorPasso = 64 * 1024 * 1024;

// "KovaBasico-20261216-184000": the program's name without its extension,
// the date and the local time.
std::wstring NomeDaGravacao(const std::wstring& programa) {
  SYSTEMTIME agora{};
  GetLocalTime(&agora);
  wchar_t momento[32];
  std::swprintf(momento, 32, L"-%04u%02u%02u-%02u%02u%02u", agora.wYear, agora.wMonth, agora.wDay, agora.wHour,
                agora.wMinute, agora.wSecond);
  return programa.substr(0, programa.rfind(L'.')) + momento;
}

HANDLE Cria(const std::wstring& caminho, DWORD comoCriar) {
  return CreateFileW(caminho.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, comoCriar,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A new file in `pasta`; a number added to the name when a recording of the
// same second is there already.
HANDLE CriaNova(const std::wstring& pasta, const std::wstring& nome, std::wstring& caminho) {
  for (int numero = 1; numero < 100; ++numero) {
    caminho = pasta + nome + (numero > 1 ? L"-" + std::to_wstring(numero) : L"") + L".gravacao.txt";
    const HANDLE arquivo = Cria(caminho, CREATE_NEW);
    if (arquivo != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return arquivo;
  }
  return INVALID_HANDLE_VALUE;
}

std::wstring NaoPodeEscrever(const std::wstring& caminho, DWORD erro) {
  return L"O gravador não pode escrever a gravação\n" + caminho + L"\n(" + win::TextoDoErro(erro) +
         L").\n\nAs chamadas seguem para a biblioteca do terminal, sem gravação.";
}

// Keeps the compiler from moving the stores on either side across it: the
// order in which the bytes reach the view is what a crash leaves.
void NessaOrdem() { std::atomic_signal_fence(std::memory_order_seq_cst); }

}  // namespace

bool ArquivoDaGravacao::Abre(const std::wstring& pastaDoGravador, const std::wstring& programa, std::wstring& problema) {
  caminho_ = win::Variavel(kVariavelArquivo);
  if (!caminho_.empty()) {
    arquivo_.reset(Cria(caminho_, CREATE_ALWAYS));
  } else {
    const std::wstring nome = NomeDaGravacao(programa);
    arquivo_.reset(CriaNova(pastaDoGravador, nome, caminho_));
    if (!win::Aberto(arquivo_)) {
      wchar_t temporaria[MAX_PATH + 1];
      const DWORD tamanho = GetTempPathW(MAX_PATH + 1, temporaria);
      if (tamanho > 0 && tamanho <= MAX_PATH) arquivo_.reset(CriaNova(temporaria, nome, caminho_));
    }
  }
  return Mapeia(0, problema);
}

bool ArquivoDaGravacao::Continua(const std::wstring& caminho, std::wstring& problema) {
  caminho_ = caminho;
  arquivo_.reset(Cria(caminho_, OPEN_EXISTING));
  LARGE_INTEGER tamanho{};
  if (win::Aberto(arquivo_) && !GetFileSizeEx(arquivo_.get(), &tamanho)) arquivo_.reset();
  if (!Mapeia(static_cast<std::size_t>(tamanho.QuadPart), problema)) return false;
  const char* const base = static_cast<const char*>(vista_.get());
  tamanho_ = static_cast<std::size_t>(std::find(base, base + tamanho_, '\0') - base);
  return true;
}

bool ArquivoDaGravacao::Mapeia(std::size_t tamanho, std::wstring& problema) {
  if (!win::Aberto(arquivo_)) {
    problema = NaoPodeEscrever(caminho_, GetLastError());
    arquivo_.reset();
    return false;
  }
  tamanho_ = tamanho;
  return Reserva(tamanho + 1, problema);
}

std::wstring ArquivoDaGravacao::ArquivoDosAvisos(const std::wstring& pastaDoGravador, const std::wstring& programa) {
  std::wstring gravacao = win::Variavel(kVariavelArquivo);
  if (gravacao.empty()) return pastaDoGravador + NomeDaGravacao(programa) + L".avisos.txt";
  const std::size_t nome = gravacao.rfind(L'\\') + 1;  // 0 when it has no folder
  const std::size_t extensao = gravacao.rfind(L'.');
  if (extensao != std::wstring::npos && extensao >= nome) gravacao.erase(extensao);
  return gravacao + L".avisos.txt";
}

bool ArquivoDaGravacao::Reserva(std::size_t tamanho, std::wstring& problema) {
  if (tamanho <= reservado_) return true;
  const std::size_t passo = std::clamp(tamanho, kMenorPasso, kMaiorPasso);
  const std::size_t novo = (tamanho + passo) / kMenorPasso * kMenorPasso;
  vista_.reset();
  ULARGE_INTEGER bytes{};
  bytes.QuadPart = novo;
  mapeamento_.reset(CreateFileMappingW(arquivo_.get(), nullptr, PAGE_READWRITE, bytes.HighPart, bytes.LowPart, nullptr));
  if (!mapeamento_) return Falha(GetLastError(), problema);
  vista_.reset(MapViewOfFile(mapeamento_.get(), FILE_MAP_WRITE, 0, 0, novo));
  if (!vista_) return Falha(GetLastError(), problema);
  reservado_ = novo;
  return true;
}

bool ArquivoDaGravacao::Reescreve(std::size_t desde, std::string_view texto, std::wstring& problema) {
  if (!win::Aberto(arquivo_)) return false;
  const std::size_t fim = desde + texto.size();
  if (texto.empty() && desde >= tamanho_) return true;
  if (!Reserva(fim + 1, problema)) return false;
  char* const base = static_cast<char*>(vista_.get());
  // The text ends at `desde` until the last store puts its first byte back.
  base[desde] = '\0';
  NessaOrdem();
  if (texto.size() > 1) std::memcpy(base + desde + 1, texto.data() + 1, texto.size() - 1);
  if (fim < tamanho_) std::memset(base + fim, 0, tamanho_ - fim);
  NessaOrdem();
  if (!texto.empty()) base[desde] = texto.front();
  tamanho_ = fim;
  return true;
}

bool ArquivoDaGravacao::Falha(DWORD erro, std::wstring& problema) {
  problema = NaoPodeEscrever(caminho_, erro != ERROR_SUCCESS ? erro : ERROR_DISK_FULL);
  Fecha();
  return false;
}

void ArquivoDaGravacao::Fecha() {
  vista_.reset();
  mapeamento_.reset();
  reservado_ = 0;
  if (!win::Aberto(arquivo_)) return;
  LARGE_INTEGER fim{};
  fim.QuadPart = static_cast<LONGLONG>(tamanho_);
  if (SetFilePointerEx(arquivo_.get(), fim, nullptr, FILE_BEGIN)) SetEndOfFile(arquivo_.get());
  arquivo_.reset();
}

}  // namespace kova::gravador
