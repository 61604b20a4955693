// The user's SID from the process's token, a security descriptor for the
// user alone, and the owner of an object compared with the user.
#include "ObjetoDoUsuario.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

#include "Arquivo.h"

namespace win {
namespace {

struct LiberaLocal {
  void operator()(void* memoria) const { LocalFree(memoria); }
};

// The token's TOKEN_USER, in bytes of its own; empty when it cannot be read.
std::vector<unsigned char> UsuarioDoToken() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const Arquivo fechaToken(token);
  DWORD tamanho = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &tamanho);
  std::vector<unsigned char> usuario(tamanho);
  if (tamanho == 0 || !GetTokenInformation(token, TokenUser, usuario.data(), tamanho, &tamanho)) return {};
  return usuario;
}

PSID Sid(std::vector<unsigned char>& usuario) { return reinterpret_cast<TOKEN_USER*>(usuario.data())->User.Sid; }

}  // namespace

std::wstring SidDoUsuario() {
  std::vector<unsigned char> usuario = UsuarioDoToken();
  wchar_t* texto = nullptr;
  if (usuario.empty() || !ConvertSidToStringSidW(Sid(usuario), &texto)) return {};
  const std::unique_ptr<wchar_t, LiberaLocal> libera(texto);
  return texto;
}

std::wstring NomeDoUsuario(const std::wstring& nome) { return L"Local\\" + SidDoUsuario() + L"-" + nome; }

HANDLE SecaoDoUsuario(const std::wstring& nome, DWORD tamanho) {
  const std::wstring sid = SidDoUsuario();
  if (sid.empty()) return nullptr;
  // Owned by the user (which any process of the user may name as owner),
  // with a protected DACL that lets the user alone in.
  const std::wstring descricao = L"O:" + sid + L"D:P(A;;GA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descritor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descricao.c_str(), SDDL_REVISION_1, &descritor, nullptr))
    return nullptr;
  const std::unique_ptr<void, LiberaLocal> libera(descritor);
  SECURITY_ATTRIBUTES seguranca{sizeof seguranca, descritor, FALSE};
  Arquivo secao(CreateFileMappingW(INVALID_HANDLE_VALUE, &seguranca, PAGE_READWRITE, 0, tamanho,
                                   NomeDoUsuario(nome).c_str()));
  // One made first by someone else is nobody's to trust.
  if (secao && GetLastError() == ERROR_ALREADY_EXISTS && !DoUsuario(secao.get())) return nullptr;
  return secao.release();
}

bool DoUsuario(HANDLE objeto) {
  std::vector<unsigned char> usuario = UsuarioDoToken();
  if (usuario.empty()) return false;
  PSID dono = nullptr;
  PSECURITY_DESCRIPTOR descritor = nullptr;
  if (GetSecurityInfo(objeto, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &dono, nullptr, nullptr, nullptr,
                      &descritor) != ERROR_SUCCESS)
    return false;
  const std::unique_ptr<void, LiberaLocal> libera(descritor);
  return dono != nullptr && EqualSid(dono, Sid(usuario));
}

}  // namespace win
