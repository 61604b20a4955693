// Opening the recording's file and writing to it.
#include "ArquivoDaGravacao.h"

#include <windows.h>

#include <cwchar>

#include "Ambiente.h"
#include "TextoDoErro.h"

namespace kova::gravador {
namespace {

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
  return CreateFileW(caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, comoCriar, FILE_ATTRIBUTE_NORMAL, nullptr);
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
  if (win::Aberto(arquivo_)) return true;
  problema = NaoPodeEscrever(caminho_, GetLastError());
  return false;
}

bool ArquivoDaGravacao::Escreve(std::string_view texto, std::wstring& problema) {
  while (!texto.empty()) {
    DWORD escritos = 0;
    if (!WriteFile(arquivo_.get(), texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr) || escritos == 0) {
      const DWORD erro = GetLastError();
      problema = NaoPodeEscrever(caminho_, erro != ERROR_SUCCESS ? erro : ERROR_DISK_FULL);
      arquivo_.reset();
      return false;
    }
    texto.remove_prefix(escritos);
  }
  return true;
}

}  // namespace kova::gravador
