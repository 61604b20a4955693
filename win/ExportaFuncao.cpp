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

// The mapped file: as an image (sections at their addresses) or, where the
// system maps it flat, as the file's bytes.
class Mapa {
 public:
  Mapa(const unsigned char* base, bool imagem) : base_(base), imagem_(imagem) {}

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
    secoes_ = IMAGE_FIRST_SECTION(nt);
    numeroDeSecoes_ = nt->FileHeader.NumberOfSections;
    return exportacao_.VirtualAddress != 0;
  }

  // The bytes at an address of the image, `tamanho` of them within it; null
  // outside.
  const unsigned char* Em(std::uint32_t endereco, std::uint32_t tamanho) const {
    if (endereco >= tamanhoDaImagem_ || tamanho > tamanhoDaImagem_ - endereco) return nullptr;
    if (imagem_) return base_ + endereco;
    for (WORD i = 0; i < numeroDeSecoes_; ++i) {
      const IMAGE_SECTION_HEADER& secao = secoes_[i];
      if (endereco >= secao.VirtualAddress && endereco - secao.VirtualAddress < secao.SizeOfRawData &&
          tamanho <= secao.SizeOfRawData - (endereco - secao.VirtualAddress))
        return base_ + secao.PointerToRawData + (endereco - secao.VirtualAddress);
    }
    return nullptr;
  }

  const IMAGE_DATA_DIRECTORY& Exportacao() const { return exportacao_; }

 private:
  const unsigned char* base_;
  bool imagem_;
  std::uint32_t tamanhoDaImagem_ = 0;
  IMAGE_DATA_DIRECTORY exportacao_{};
  const IMAGE_SECTION_HEADER* secoes_ = nullptr;
  WORD numeroDeSecoes_ = 0;
};

bool TemNome(const Mapa& mapa, std::string_view nome) {
  const auto* diretorio = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
      mapa.Em(mapa.Exportacao().VirtualAddress, sizeof(IMAGE_EXPORT_DIRECTORY)));
  if (diretorio == nullptr) return false;
  const auto* nomes = reinterpret_cast<const DWORD*>(
      mapa.Em(diretorio->AddressOfNames, diretorio->NumberOfNames * static_cast<std::uint32_t>(sizeof(DWORD))));
  if (nomes == nullptr) return false;
  for (DWORD i = 0; i < diretorio->NumberOfNames; ++i) {
    const auto* texto = reinterpret_cast<const char*>(mapa.Em(nomes[i], static_cast<std::uint32_t>(nome.size() + 1)));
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
  // The handle's two low bits tell the kind of mapping: 2 as an image.
  const auto valor = reinterpret_cast<std::uintptr_t>(modulo.get());
  Mapa mapa(reinterpret_cast<const unsigned char*>(valor & ~std::uintptr_t{3}), (valor & 2) != 0);
  return mapa.LeCabecalhos() && TemNome(mapa, nome);
}

}  // namespace win
