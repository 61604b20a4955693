// Telling a library's notices: in a box on a thread of their own, or in a
// file.
#include "Aviso.h"

#include <windows.h>

#include "Ambiente.h"
#include "Arquivo.h"
#include "Utf8.h"

namespace win {
namespace {

// Whether a box can be seen: the process's window station is the visible
// one (a service's is not).
bool HaQuemVeja() {
  USEROBJECTFLAGS bandeiras{};
  const HWINSTA estacao = GetProcessWindowStation();
  return estacao != nullptr && GetUserObjectInformationW(estacao, UOI_FLAGS, &bandeiras, sizeof bandeiras, nullptr) &&
         (bandeiras.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

void Aviso::Define(std::wstring texto, std::wstring arquivo) {
  if (definido_.load(std::memory_order_acquire)) return;
  texto_ = std::move(texto);
  const std::wstring escolhido = Escolhido();
  arquivo_ = escolhido.empty() ? std::move(arquivo) : escolhido;
  definido_.store(true, std::memory_order_release);
}

void Aviso::Avisa() {
  if (!definido_.load(std::memory_order_acquire) || lancado_.load(std::memory_order_relaxed) || lancado_.exchange(true))
    return;
  // A file is written at once: a thread of its own could be ended with the
  // process after taking the notice and before writing it.
  if (!Escolhido().empty() || !HaQuemVeja()) {
    Escreve();
    return;
  }
  // The box comes up on a thread of its own, which keeps the recorder loaded
  // until it ends.
  HMODULE proprio = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Aviso::Conta), &proprio))
    return;  // told as the process ends
  const Arquivo thread(CreateThread(nullptr, 0, &Aviso::Conta, this, 0, nullptr));
  if (!thread) FreeLibrary(proprio);
}

DWORD WINAPI Aviso::Conta(void* dados) {
  auto& aviso = *static_cast<Aviso*>(dados);
  int novo = kNovo;
  if (aviso.estado_.compare_exchange_strong(novo, kNaCaixa)) {
    MessageBoxW(nullptr, aviso.texto_.c_str(), aviso.titulo_.c_str(),
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST);
    aviso.estado_.store(kDito);
  }
  HMODULE proprio = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Aviso::Conta), &proprio);
  FreeLibraryAndExitThread(proprio, 0);
}

std::wstring Aviso::Escolhido() const { return variavel_ != nullptr ? Variavel(variavel_) : std::wstring(); }

void Aviso::AoTerminar() {
  if (!definido_.load(std::memory_order_acquire)) return;
  // A box still up: the operator may not have read it.
  int naCaixa = kNaCaixa;
  estado_.compare_exchange_strong(naCaixa, kNovo);
  Escreve();
}

// Into the file, once: the notice is taken before it is written, so that it
// is never written twice.
void Aviso::Escreve() {
  int novo = kNovo;
  if (!estado_.compare_exchange_strong(novo, kDito)) return;
  std::wstring linha = texto_;
  for (wchar_t& caractere : linha)
    if (caractere == L'\n' || caractere == L'\r') caractere = L' ';
  const std::string bytes = ParaUtf8(linha) + "\r\n";
  auto abre = [](const std::wstring& caminho) {
    return Arquivo(CreateFileW(caminho.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  };
  Arquivo arquivo = abre(arquivo_);
  if (!Aberto(arquivo)) {
    wchar_t temporaria[MAX_PATH + 1];
    const DWORD tamanho = GetTempPathW(MAX_PATH + 1, temporaria);
    if (tamanho > 0 && tamanho <= MAX_PATH) arquivo = abre(temporaria + arquivo_.substr(arquivo_.rfind(L'\\') + 1));
  }
  DWORD escritos = 0;
  if (Aberto(arquivo)) WriteFile(arquivo.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr);
}

}  // namespace win
