// Reading a DLL's export names from its file mapped as an image resource.
#include "ExportaFuncao.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace win {
namespace {

struct Descarrega {
  void operator()(HMODULE modulo) const { FreeLibrary(modulo); }
};

// The file mapped as an image: its sections at their addresses.
class Mapa {
 public:
  explicit Mapa(const unsigned char* base) : base_(base) {}

  bool LeCabecalhos() {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base_);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 || dos->e_lfanew > 4096) return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base_ + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
    const IMAGE_DATA_DIRECTORY* diretorios = nullptr;
    if (nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
      if (nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT) return false;
      diretorios = nt->OptionalHeader.DataDirectory;
      tamanhoDaImagem_ = nt->OptionalHeader.SizeOfImage;
    } else if (nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
      const auto* nt64 = reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt);
      if (nt64->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT) return false;
      diretorios = nt64->OptionalHeader.DataDirectory;
      tamanhoDaImagem_ = nt64->OptionalHeader.SizeOfImage;
    } else {
      return false;
    }
    exportacao_ = diretorios[IMAGE_DIRECTORY_ENTRY_EXPORT];
    return exportacao_.VirtualAddress != 0;
  }

  // The bytes at an address of the image, `tamanho` of them within it; null
  // outside.
  const unsigned char* Em(std::uint64_t endereco, std::uint64_t tamanho) const {
    if (endereco >= tamanhoDaImagem_ || tamanho > tamanhoDaImagem_ - endereco) return nullptr;
    return base_ + endereco;
  }

  const IMAGE_DATA_DIRECTORY& Exportacao() const { return exportacao_; }

 private:
  const unsigned char* base_;
  std::uint32_t tamanhoDaImagem_ = 0;
  IMAGE_DATA_DIRECTORY exportacao_{};
};

bool TemNome(const Mapa& mapa, std::string_view nome) {
  const auto* diretorio = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
      mapa.Em(mapa.Exportacao().VirtualAddress, sizeof(IMAGE_EXPORT_DIRECTORY)));
  if (diretorio == nullptr) return false;
  const auto* nomes = reinterpret_cast<const DWORD*>(
      mapa.Em(diretorio->AddressOfNames, std::uint64_t{diretorio->NumberOfNames} * sizeof(DWORD)));
  if (nomes == nullptr) return false;
  for (DWORD i = 0; i < diretorio->NumberOfNames; ++i) {
    const auto* texto = reinterpret_cast<const char*>(mapa.Em(nomes[i], nome.size() + 1));
    if (texto != nullptr && std::memcmp(texto, nome.data(), nome.size()) == 0 && texto[nome.size()] == '\0')
      return true;
  }
  return false;
}

}  // namespace

bool ExportaFuncao(const std::wstring& biblioteca, std::string_view nome) {
  // Mapped for its data only: none of its code runs, nothing it imports is
  // loaded, and GetProcAddress does not serve such a module.
  const std::unique_ptr<std::remove_pointer_t<HMODULE>, Descarrega> modulo(
      LoadLibraryExW(biblioteca.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE));
  if (modulo == nullptr) return false;
  // The handle's two low bits tell the kind of mapping, 2 as an image; the
  // rest is the image's address.
  const auto valor = reinterpret_cast<std::uintptr_t>(modulo.get());
  if ((valor & 2) == 0) return false;
  Mapa mapa(reinterpret_cast<const unsigned char*>(valor & ~std::uintptr_t{3}));
  return mapa.LeCabecalhos() && TemNome(mapa, nome);
}

}  // namespace win
