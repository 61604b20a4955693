// The file that tells the control API's port (see ArquivoDaPorta.h).
#include "ArquivoDaPorta.h"

#include "Arquivo.h"

namespace kova::controle {

std::wstring ArquivoDaPorta(DWORD processo) {
  wchar_t pasta[MAX_PATH + 1] = {};
  const DWORD tamanho = GetTempPathW(MAX_PATH + 1, pasta);
  const std::wstring temporaria = tamanho > 0 && tamanho <= MAX_PATH ? std::wstring(pasta, tamanho) : L".\\";
  return temporaria + L"KovaSim-controle-" + std::to_wstring(processo) + L".txt";
}

std::optional<std::uint16_t> PortaDoTexto(const std::wstring& texto) {
  if (texto.empty() || texto.size() > 5) return std::nullopt;
  unsigned valor = 0;
  for (const wchar_t c : texto) {
    if (c < L'0' || c > L'9') return std::nullopt;
    valor = valor * 10 + static_cast<unsigned>(c - L'0');
  }
  if (valor > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(valor);
}

std::optional<std::uint16_t> LePorta(const std::wstring& arquivo) {
  const win::Arquivo aberto(CreateFileW(arquivo.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!win::Aberto(aberto)) return std::nullopt;
  char texto[16] = {};
  DWORD lidos = 0;
  if (!ReadFile(aberto.get(), texto, sizeof texto - 1, &lidos, nullptr)) return std::nullopt;
  std::wstring digitos;
  for (DWORD i = 0; i < lidos && texto[i] >= '0' && texto[i] <= '9'; ++i) digitos += static_cast<wchar_t>(texto[i]);
  return PortaDoTexto(digitos);
}

bool EscrevePorta(const std::wstring& arquivo, std::uint16_t porta) {
  const std::wstring provisorio = arquivo + L".novo";
  const std::string texto = std::to_string(porta) + "\r\n";
  {
    const win::Arquivo aberto(CreateFileW(provisorio.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD escritos = 0;
    if (!win::Aberto(aberto) ||
        !WriteFile(aberto.get(), texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr) ||
        escritos != texto.size())
      return false;
  }
  return MoveFileExW(provisorio.c_str(), arquivo.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace kova::controle
