// Named kernel objects that other processes of the session reach: only the
// user's own, so that no one else can make them first. The replay's claim
// (which process a replay from the environment belongs to) is the one the
// virtual terminal and KovaReproduz share.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

#include "Arquivo.h"
#include "ObjetoDoUsuario.h"
#include "PosseDaReproducao.h"
#include "Vista.h"

namespace {

using kova::reproducao::PosseDaReproducao;

// A section of one LONG named `nome`, made as another process of the session
// would make it, holding `valor`; its owner and its DACL from `sddl` (none:
// the defaults).
struct SecaoDeOutro {
  SecaoDeOutro(const std::wstring& nome, LONG valor, const wchar_t* sddl = nullptr) {
    PSECURITY_DESCRIPTOR descritor = nullptr;
    if (sddl != nullptr) ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descritor, nullptr);
    SECURITY_ATTRIBUTES seguranca{sizeof seguranca, descritor, FALSE};
    secao.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, descritor ? &seguranca : nullptr, PAGE_READWRITE, 0,
                                   sizeof(LONG), nome.c_str()));
    if (descritor != nullptr) LocalFree(descritor);
    if (secao) vista.reset(MapViewOfFile(secao.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)));
    if (vista) *static_cast<LONG*>(vista.get()) = valor;
  }
  win::Arquivo secao;
  win::Vista vista;
};

constexpr DWORD kOutroProcesso = 4242;

std::wstring Caminho(const wchar_t* nome) {
  return L"C:\\gravacoes\\" + std::wstring(nome) + L"-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
}

TEST(ObjetosNomeados, TheReplayBelongsToTheFirstProcessThatClaimsIt) {
  const std::wstring gravacao = Caminho(L"primeiro"), relatorio = Caminho(L"relatorio");
  PosseDaReproducao noPrograma(gravacao, relatorio);
  PosseDaReproducao noFilho(gravacao, relatorio);  // another load: the same claim
  EXPECT_TRUE(noPrograma.Reivindica(GetCurrentProcessId()));
  EXPECT_FALSE(noFilho.Reivindica(kOutroProcesso));
  EXPECT_TRUE(noFilho.Reivindica(GetCurrentProcessId())) << "the owner's new load is the owner again";
  PosseDaReproducao outraGravacao(Caminho(L"outra"), relatorio);
  EXPECT_TRUE(outraGravacao.Reivindica(kOutroProcesso)) << "another recording, another claim";
}

// The claim's section is the user's: named after the user's SID, owned by
// the user, and opened to the user alone.
TEST(ObjetosNomeados, TheClaimIsASectionOfTheUserOwnedByTheUserAndOpenToTheUserAlone) {
  const std::wstring sid = win::SidDoUsuario();
  ASSERT_EQ(sid.rfind(L"S-1-", 0), 0u) << sid;
  const std::wstring nome = PosseDaReproducao::Nome(Caminho(L"dacl"), Caminho(L"relatorio"));
  EXPECT_EQ(win::NomeDoUsuario(nome), L"Local\\" + sid + L"-" + nome);
  const win::Arquivo secao(win::SecaoDoUsuario(nome, sizeof(LONG)));
  ASSERT_TRUE(secao);
  EXPECT_TRUE(win::DoUsuario(secao.get()));
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descritor = nullptr;
  ASSERT_EQ(GetSecurityInfo(secao.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                            &descritor),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_NE(dacl, nullptr);
  EXPECT_EQ(dacl->AceCount, 1);
  void* ace = nullptr;
  ASSERT_TRUE(GetAce(dacl, 0, &ace));
  wchar_t* quem = nullptr;
  ASSERT_TRUE(ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, &quem));
  EXPECT_EQ(std::wstring(quem), sid);
  LocalFree(quem);
  LocalFree(descritor);
}

// A process of the session that made a section of the claim's name first
// never takes the replay from its program: under the name the claim once
// had (no SID, any owner), nobody looks; under the user's name but owned by
// someone else, the claim does not trust it and leaves the replay to every
// process, as when the system refuses.
TEST(ObjetosNomeados, ASectionMadeFirstByAnotherNeverTakesTheReplayFromTheProgram) {
  struct Caso {
    const char* nome;
    bool doUsuario;       // under the user's name
    const wchar_t* sddl;  // its owner and DACL
  };
  const Caso casos[] = {
      {"the old name, default security", false, nullptr},
      {"the user's name, owned by the administrators", true, L"O:BAD:(A;;GA;;;WD)"},
      {"the user's name, owned by the system", true, L"O:SYD:(A;;GA;;;WD)"},
  };
  int numero = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::wstring gravacao = Caminho((L"ocupada" + std::to_wstring(++numero)).c_str()), relatorio = Caminho(L"relatorio");
    const std::wstring nome = PosseDaReproducao::Nome(gravacao, relatorio);
    const SecaoDeOutro ocupada(caso.doUsuario ? win::NomeDoUsuario(nome) : L"Local\\" + nome, kOutroProcesso, caso.sddl);
    ASSERT_TRUE(ocupada.vista);
    if (caso.doUsuario && win::DoUsuario(ocupada.secao.get())) GTEST_SKIP() << "this system made the user its owner";
    PosseDaReproducao posse(gravacao, relatorio);
    EXPECT_TRUE(posse.Reivindica(GetCurrentProcessId()));
    EXPECT_EQ(*static_cast<const LONG*>(ocupada.vista.get()), kOutroProcesso) << "the other's section untouched";
  }
}

}  // namespace
