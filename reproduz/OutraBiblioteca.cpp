// Another LUMQSB32.DLL the system would load before the virtual terminal
// (see OutraBiblioteca.h).
#include "OutraBiblioteca.h"

#include <windows.h>

#include <optional>
#include <tuple>

#include "Arquivo.h"
#include "BibliotecaDoSistema.h"

namespace kova::reproduz {
namespace {

std::wstring ComBarra(std::wstring pasta) {
  if (!pasta.empty() && pasta.back() != L'\\' && pasta.back() != L'/') pasta += L'\\';
  return pasta;
}

std::wstring PastaAtual() {
  std::wstring pasta(GetCurrentDirectoryW(0, nullptr), L'\0');
  pasta.resize(GetCurrentDirectoryW(static_cast<DWORD>(pasta.size()), pasta.data()));
  return pasta;
}

// What a file is, whatever the path that reaches it: its volume and its
// index there. No value when there is no such file.
using Identidade = std::tuple<DWORD, DWORD, DWORD>;
std::optional<Identidade> IdentidadeDe(const std::wstring& caminho) {
  const win::Arquivo arquivo(CreateFileW(caminho.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION informacao{};
  if (!win::Aberto(arquivo) || !GetFileInformationByHandle(arquivo.get(), &informacao) ||
      (informacao.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return std::nullopt;
  return Identidade{informacao.dwVolumeSerialNumber, informacao.nFileIndexHigh, informacao.nFileIndexLow};
}

}  // namespace

std::vector<std::wstring> PastasAntesDoPath(const std::wstring& pastaDoPrograma) {
  const std::wstring windows = win::PastaDoSistema(GetWindowsDirectoryW);
  std::vector<std::wstring> pastas;
  for (const std::wstring& pasta : {pastaDoPrograma, win::PastaDoSistema(GetSystemDirectoryW),
                                    windows.empty() ? windows : ComBarra(windows) + L"System", windows, PastaAtual()}) {
    if (!pasta.empty()) pastas.push_back(ComBarra(pasta));
  }
  return pastas;
}

std::wstring OutraBiblioteca(const std::vector<std::wstring>& pastas, const std::wstring& terminalVirtual) {
  const auto nossa = IdentidadeDe(terminalVirtual);
  for (const std::wstring& pasta : pastas) {
    const std::wstring caminho = pasta + L"LUMQSB32.DLL";
    const auto identidade = IdentidadeDe(caminho);
    if (identidade && identidade != nossa) return caminho;
  }
  return {};
}

}  // namespace kova::reproduz
