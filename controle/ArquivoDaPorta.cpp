// The file that tells the control API's port and secret (see ArquivoDaPorta.h).
#include "ArquivoDaPorta.h"

#include <sddl.h>

#include <memory>
#include <vector>

#include "Ambiente.h"
#include "Arquivo.h"

namespace kova::controle {
namespace {

constexpr wchar_t kPrefixo[] = L"KovaSim-controle-";

std::wstring PastaTemporaria() {
  wchar_t pasta[MAX_PATH + 1] = {};
  const DWORD tamanho = GetTempPathW(MAX_PATH + 1, pasta);
  return tamanho > 0 && tamanho <= MAX_PATH ? std::wstring(pasta, tamanho) : L".\\";
}

// The file's text, up to a size no port file reaches.
std::optional<std::string> Texto(const std::wstring& arquivo) {
  const win::Arquivo aberto(CreateFileW(arquivo.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!win::Aberto(aberto)) return std::nullopt;
  char texto[1024] = {};
  DWORD lidos = 0;
  if (!ReadFile(aberto.get(), texto, sizeof texto, &lidos, nullptr)) return std::nullopt;
  return std::string(texto, lidos);
}

struct LiberaLocal {
  void operator()(void* memoria) const { LocalFree(memoria); }
};

// A security descriptor that grants the current user alone every access,
// none inherited from the folder (D:P): the folder KOVASIM_CONTROLE_ARQUIVO
// names may be open to others, and even the temporary folder's own rights
// are not the file's to trust.
std::unique_ptr<void, LiberaLocal> SoDoUsuario() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  const win::Arquivo fechaToken(token);
  DWORD tamanho = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &tamanho);
  std::vector<unsigned char> usuario(tamanho);
  wchar_t* sid = nullptr;
  if (tamanho == 0 || !GetTokenInformation(token, TokenUser, usuario.data(), tamanho, &tamanho) ||
      !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(usuario.data())->User.Sid, &sid))
    return nullptr;
  const std::unique_ptr<void, LiberaLocal> liberaSid(sid);
  const std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
  PSECURITY_DESCRIPTOR descritor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descritor, nullptr))
    return nullptr;
  return std::unique_ptr<void, LiberaLocal>(descritor);
}

}  // namespace

std::wstring ArquivoDaPorta(DWORD processo) {
  return PastaTemporaria() + kPrefixo + std::to_wstring(processo) + L".txt";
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
  const auto texto = Texto(arquivo);
  if (!texto) return std::nullopt;
  std::wstring digitos;
  for (std::size_t i = 0; i < texto->size() && i < 6 && (*texto)[i] >= '0' && (*texto)[i] <= '9'; ++i)
    digitos += static_cast<wchar_t>((*texto)[i]);
  return PortaDoTexto(digitos);
}

std::optional<std::string> LeChave(const std::wstring& arquivo) {
  const auto texto = Texto(arquivo);
  if (!texto) return std::nullopt;
  const auto fimDaPorta = texto->find("\r\n");
  if (fimDaPorta == std::string::npos) return std::nullopt;
  const auto inicio = fimDaPorta + 2;
  const auto fim = texto->find("\r\n", inicio);
  if (fim == std::string::npos || fim == inicio) return std::nullopt;
  return texto->substr(inicio, fim - inicio);
}

std::optional<std::string> ChaveDaPorta(std::uint16_t porta) {
  std::vector<std::wstring> arquivos;
  const std::wstring pasta = PastaTemporaria();
  WIN32_FIND_DATAW achado;
  const HANDLE busca = FindFirstFileW((pasta + kPrefixo + L"*.txt").c_str(), &achado);
  if (busca != INVALID_HANDLE_VALUE) {
    do {
      arquivos.push_back(pasta + achado.cFileName);
    } while (FindNextFileW(busca, &achado));
    FindClose(busca);
  }
  if (const std::wstring pedido = win::Variavel(kVariavelArquivo); !pedido.empty()) arquivos.push_back(pedido);
  // A file left by a process that did not end cleanly may name the port
  // too: the newest one is the server's that holds it now.
  std::optional<std::string> chave;
  FILETIME maisNovo{};
  for (const auto& arquivo : arquivos) {
    WIN32_FILE_ATTRIBUTE_DATA dados;
    if (LePorta(arquivo) != porta || !GetFileAttributesExW(arquivo.c_str(), GetFileExInfoStandard, &dados)) continue;
    if (chave && CompareFileTime(&dados.ftLastWriteTime, &maisNovo) < 0) continue;
    if (auto lida = LeChave(arquivo)) {
      chave = std::move(lida);
      maisNovo = dados.ftLastWriteTime;
    }
  }
  return chave;
}

bool EscrevePorta(const std::wstring& arquivo, std::uint16_t porta, const std::string& chave) {
  const std::wstring provisorio = arquivo + L".novo";
  const std::string texto = std::to_string(porta) + "\r\n" + chave + "\r\n";
  const auto descritor = SoDoUsuario();
  if (!descritor) return false;
  SECURITY_ATTRIBUTES atributos{sizeof atributos, descritor.get(), FALSE};
  // Made new: a file someone else left under that name keeps rights of its own.
  DeleteFileW(provisorio.c_str());
  {
    const win::Arquivo aberto(CreateFileW(provisorio.c_str(), GENERIC_WRITE, 0, &atributos, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD escritos = 0;
    if (!win::Aberto(aberto) ||
        !WriteFile(aberto.get(), texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr) ||
        escritos != texto.size())
      return false;
  }
  // The renamed file keeps its own descriptor.
  return MoveFileExW(provisorio.c_str(), arquivo.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace kova::controle
