// Reading and writing a whole file.
#include "ArquivoInteiro.h"

#include "Arquivo.h"
#include "TextoDoErro.h"

namespace win {

std::variant<std::string, std::wstring> LeArquivoInteiro(const std::wstring& caminho) {
  const Arquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!Aberto(arquivo)) return L"N\u00e3o foi poss\u00edvel abrir " + caminho + L": " + TextoDoErro(GetLastError());
  LARGE_INTEGER tamanho{};
  if (!GetFileSizeEx(arquivo.get(), &tamanho) || tamanho.QuadPart > (1LL << 30))
    return L"N\u00e3o foi poss\u00edvel ler " + caminho + L": arquivo grande demais.";
  std::string texto(static_cast<std::size_t>(tamanho.QuadPart), '\0');
  DWORD lidos = 0;
  if (!texto.empty() && (!ReadFile(arquivo.get(), texto.data(), static_cast<DWORD>(texto.size()), &lidos, nullptr) ||
                         lidos != texto.size()))
    return L"N\u00e3o foi poss\u00edvel ler " + caminho + L": " + TextoDoErro(GetLastError());
  return texto;
}

bool EscreveArquivoInteiro(const std::wstring& caminho, const std::string& bytes) {
  const Arquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD escritos = 0;
  return Aberto(arquivo) &&
         WriteFile(arquivo.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr) &&
         escritos == bytes.size();
}

}  // namespace win
