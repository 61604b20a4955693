// The control API as the host program's own process sees it: programs of
// the tests (HospedeDoControle.exe) that import the virtual terminal, and
// the clients a test tool uses (KovaSim.exe, the tests' own client).
// - Loading the library without KOVASIM_CONTROLE starts no Winsock in the
//   host (nor does it with the variable, at the loading: the server's
//   thread does).
// - A child that the host starts with inherited handles holds no socket of
//   the API: once the host is gone, the port refuses connections.
// - The secret KOVASIM_CONTROLE_CHAVE chooses is the API's, in the port
//   file that the user alone can read; KovaSim.exe finds it there.
#include <gtest/gtest.h>
#include <windows.h>

#include <aclapi.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArquivoDaPorta.h"
#include "ArquivoInteiro.h"
#include "Controle.h"
#include "Gravacoes.h"
#include "Processo.h"

using teste::PastaDosTestes;
using teste::Processo;

namespace {

const std::wstring& Hospede() {
  static const std::wstring caminho = PastaDosTestes() + L"HospedeDoControle.exe";
  return caminho;
}

// A variable of this process's environment for as long as it lives, so
// that the programs started meanwhile inherit it; the old value after.
class Variavel {
 public:
  Variavel(const wchar_t* nome, const wchar_t* valor) : nome_(nome) {
    wchar_t antigo[512];
    const DWORD tamanho = GetEnvironmentVariableW(nome, antigo, 512);
    if (tamanho > 0 && tamanho < 512) antigo_ = std::wstring(antigo, tamanho);
    SetEnvironmentVariableW(nome, valor);
  }
  ~Variavel() { SetEnvironmentVariableW(nome_, antigo_ ? antigo_->c_str() : nullptr); }
  Variavel(const Variavel&) = delete;
  Variavel& operator=(const Variavel&) = delete;

 private:
  const wchar_t* nome_;
  std::optional<std::wstring> antigo_;
};

std::string LeEApaga(const std::wstring& arquivo) {
  const auto lido = win::LeArquivoInteiro(arquivo);
  DeleteFileW(arquivo.c_str());
  const auto* texto = std::get_if<std::string>(&lido);
  return texto != nullptr ? *texto : std::string();
}

struct Fecha {
  void operator()(HANDLE objeto) const { CloseHandle(objeto); }
};
using Objeto = std::unique_ptr<void, Fecha>;

// A named event of this test, for the host's child to wait on.
struct Evento {
  std::wstring nome = L"Local\\KovaSimTeste-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(GetTickCount64());
  Objeto objeto{CreateEventW(nullptr, TRUE, FALSE, nome.c_str())};
  ~Evento() { SetEvent(objeto.get()); }
};

TEST(ControleNoHospede, LoadingTheLibraryWithoutTheVariableStartsNoWinsockInTheHost) {
  const Variavel semControle(kova::controle::kVariavelControle, nullptr);
  Processo hospede(Hospede(), L"winsock");
  ASSERT_TRUE(hospede.Iniciou());
  EXPECT_EQ(hospede.CodigoDeSaida(), 0u) << "1: WSACleanup found Winsock started by the library's loading";
}

TEST(ControleNoHospede, AChildStartedWithInheritedHandlesHoldsNoSocketOfTheApiOnceTheHostIsGone) {
  const Variavel comControle(kova::controle::kVariavelControle, L"0");
  Evento evento;
  const std::wstring saida = teste::ArquivoTemporario(L"hospede-herda");
  std::uint16_t porta = 0;
  DWORD filho = 0;
  {
    Processo hospede(Hospede(), L"herda " + evento.nome, saida);
    ASSERT_TRUE(hospede.Iniciou());
    ASSERT_EQ(hospede.CodigoDeSaida(), 0u);
    const std::string texto = LeEApaga(saida);
    unsigned lidaPorta = 0;
    unsigned long lidoFilho = 0;
    ASSERT_EQ(std::sscanf(texto.c_str(), "%u %lu", &lidaPorta, &lidoFilho), 2) << texto;
    porta = static_cast<std::uint16_t>(lidaPorta);
    filho = static_cast<DWORD>(lidoFilho);
  }
  const Objeto processo(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, filho));
  ASSERT_NE(processo.get(), nullptr);
  ASSERT_EQ(WaitForSingleObject(processo.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the child still runs";
  EXPECT_FALSE(kova::cliente::Aceita(porta)) << "the port still listens, held by the child";
  EXPECT_EQ(WaitForSingleObject(processo.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the child still runs";
  SetEvent(evento.objeto.get());
  if (WaitForSingleObject(processo.get(), teste::kEsperaProcesso) != WAIT_OBJECT_0) TerminateProcess(processo.get(), 1);
}

// Wine keeps no DACL of a file's own: it answers with one made of the
// Unix file's mode (SYSTEM and the user, not protected), whatever the file
// was created with.
bool SobWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Whether the file's rights let no one but the current user in (SYSTEM
// sees every file anyway), none inherited from the folder.
void SoDoUsuario(const std::wstring& arquivo) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  const Objeto fecha(token);
  DWORD tamanho = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &tamanho);
  std::vector<unsigned char> usuario(tamanho);
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, usuario.data(), tamanho, &tamanho));
  const PSID eu = reinterpret_cast<TOKEN_USER*>(usuario.data())->User.Sid;
  unsigned char sistema[SECURITY_MAX_SID_SIZE];
  DWORD tamanhoSistema = sizeof sistema;
  ASSERT_TRUE(CreateWellKnownSid(WinLocalSystemSid, nullptr, sistema, &tamanhoSistema));

  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR descritor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(arquivo.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl,
                                  nullptr, &descritor),
            static_cast<DWORD>(ERROR_SUCCESS));
  const std::unique_ptr<void, decltype(&LocalFree)> libera(descritor, &LocalFree);
  ASSERT_NE(acl, nullptr) << "a file without a DACL is open to everyone";
  bool doUsuario = false;
  for (DWORD i = 0; i < acl->AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(acl, i, &ace));
    const auto* permitido = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    if (permitido->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const PSID sid = const_cast<DWORD*>(&permitido->SidStart);
    doUsuario = doUsuario || EqualSid(sid, eu);
    EXPECT_TRUE(EqualSid(sid, eu) || EqualSid(sid, sistema)) << "a right for someone else, ACE " << i;
  }
  EXPECT_TRUE(doUsuario);
  if (SobWine()) return;
  SECURITY_DESCRIPTOR_CONTROL controle = 0;
  DWORD revisao = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(descritor, &controle, &revisao));
  EXPECT_NE(controle & SE_DACL_PROTECTED, 0) << "the folder's rights are not inherited";
  EXPECT_EQ(acl->AceCount, 1);
}

struct Saida {
  DWORD codigo;
  std::string texto;
};

Saida KovaSim(const std::wstring& argumentos) {
  const std::wstring arquivo = teste::ArquivoTemporario(L"kovasim-chave");
  DWORD codigo = STILL_ACTIVE;
  {
    Processo cliente(PastaDosTestes() + L"KovaSim.exe", argumentos, arquivo, arquivo);
    if (!cliente.Iniciou()) return {STILL_ACTIVE, "KovaSim.exe did not start"};
    codigo = cliente.CodigoDeSaida();
  }
  return {codigo, LeEApaga(arquivo)};
}

TEST(ControleNoHospede, TheSecretTheVariableChoosesIsInThePortFilesForTheUserAloneAndKovaSimExeFindsIt) {
  const std::wstring pedido = teste::ArquivoTemporario(L"hospede-porta");
  const std::string chave = "segredo-do-teste_" + std::to_string(GetCurrentProcessId());
  Evento evento;
  std::optional<Processo> hospede;
  std::uint16_t porta = 0;
  DWORD id = 0;
  {
    const Variavel comControle(kova::controle::kVariavelControle, L"0");
    const Variavel comArquivo(kova::controle::kVariavelArquivo, pedido.c_str());
    const Variavel comChave(kova::controle::kVariavelChave, std::wstring(chave.begin(), chave.end()).c_str());
    hospede.emplace(Hospede(), L"espera " + evento.nome);
    ASSERT_TRUE(hospede->Iniciou());
    id = hospede->Id();
    porta = teste::PortaDoControle(id);
    ASSERT_NE(porta, 0);
    // The file the variable names is written after the process's own.
    ASSERT_EQ(teste::PortaNoArquivo(pedido), porta);
    for (const std::wstring& arquivo : {kova::controle::ArquivoDaPorta(id), pedido}) {
      SCOPED_TRACE(std::string(arquivo.begin(), arquivo.end()));
      EXPECT_EQ(kova::controle::LeChave(arquivo), chave);
      EXPECT_EQ(kova::controle::LePorta(arquivo), porta);
      SoDoUsuario(arquivo);
    }
    EXPECT_EQ(teste::Pede(porta, "GET", "/v1/versao").status, 200) << "the tests' client sends it by itself";
    const auto sem = kova::cliente::Envia(porta, "GET", "/v1/versao");
    EXPECT_EQ(sem.status, 401);
    const auto errada = kova::cliente::Envia(porta, "GET", "/v1/versao", {}, {kova::cliente::Autorizacao(chave + "x")});
    EXPECT_EQ(errada.status, 401);
  }
  // KovaSim.exe with the variable unset: the secret from the port file.
  for (const std::wstring& argumentos : {L"--processo " + std::to_wstring(id) + L" display 0",
                                         L"--porta " + std::to_wstring(porta) + L" display 0"}) {
    SCOPED_TRACE(std::string(argumentos.begin(), argumentos.end()));
    const Saida certa = KovaSim(argumentos);
    EXPECT_EQ(certa.codigo, 0u) << certa.texto;
    const Variavel errada(kova::controle::kVariavelChave, L"outra");
    const Saida recusada = KovaSim(argumentos);
    EXPECT_EQ(recusada.codigo, 1u) << recusada.texto;
    EXPECT_NE(recusada.texto.find("chave do controle n\u00e3o confere"), std::string::npos) << recusada.texto;
  }
  SetEvent(evento.objeto.get());
  EXPECT_EQ(hospede->CodigoDeSaida(), 0u);
  EXPECT_EQ(GetFileAttributesW(pedido.c_str()), INVALID_FILE_ATTRIBUTES) << "the port file goes with the host";
}

}  // namespace
