// KovaReproduz run inside a job, as a task scheduler or a CI agent runs it:
// in a job of the test's, which does or does not let its processes start
// others out of it, gives every program the verdict and the exit code it
// gets outside any job. And the system's word through the job's completion
// port is not needed to see the program's end. Where Wine cannot show the
// system at hand (it nests jobs; its job messages come), KovaReproduz is
// told to behave as on such a system (KOVAREPRODUZ_TESTE, see
// reproduz/ArvoreDeProcessos.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Arquivo.h"
#include "ComKovaReproduz.h"
#include "Gravacao.h"
#include "Gravacoes.h"
#include "KovaSim.h"
#include "Reproducao.h"

namespace {

namespace formato = kova::formato;
using teste::Linha;
using teste::Programa;

// Where KovaReproduz runs.
struct Lugar {
  const char* nome;
  bool emTrabalho;  // in a job of the test's
  DWORD limites;    // that job's limits
  const wchar_t* ensaio;
  // The program is started out of the test's job: only KovaReproduz and
  // the try the job refused count in it.
  bool programaFora;
  // The job's messages come. Without them a process that crashes and ends
  // between two of KovaReproduz's looks at the job is seen to end, but its
  // crash may go unseen: the case of a crashing child is left out there.
  bool mensagens = true;
};

void PrintTo(const Lugar& lugar, std::ostream* saida) { *saida << lugar.nome; }

const Lugar kLugares[] = {
    {"OutsideAnyJob", false, 0, L"", false},
    {"InAJobThatAllowsNoBreakaway", true, 0, L"", false},
    {"InAJobThatAllowsBreakaway", true, JOB_OBJECT_LIMIT_BREAKAWAY_OK, L"", false},
    {"WhereJobsDoNotNestInAJobThatAllowsBreakaway", true, JOB_OBJECT_LIMIT_BREAKAWAY_OK, L"sem-aninhamento", true},
    {"WhereJobsDoNotNestInAJobThatAllowsNoBreakaway", true, 0, L"sem-aninhamento", false},
    {"OutsideAnyJobItsMessagesLost", false, 0, L"sem-mensagens", false, false},
    {"WhereJobsDoNotNestBrokenAwayItsMessagesLost", true, JOB_OBJECT_LIMIT_BREAKAWAY_OK,
     L"sem-aninhamento,sem-mensagens", true, false},
};

// A job of the test's, which ends what it holds when the test ends.
win::Arquivo Trabalho(DWORD limites) {
  win::Arquivo trabalho(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION informacao{};
  informacao.BasicLimitInformation.LimitFlags = limites | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  EXPECT_TRUE(SetInformationJobObject(trabalho.get(), JobObjectExtendedLimitInformation, &informacao,
                                      sizeof informacao));
  return trabalho;
}

DWORD ProcessosQueTeve(HANDLE trabalho) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION contas{};
  EXPECT_TRUE(QueryInformationJobObject(trabalho, JobObjectBasicAccountingInformation, &contas, sizeof contas, nullptr));
  return contas.TotalProcesses;
}

class KovaReproduzNumTrabalho : public testing::TestWithParam<Lugar> {};

// The programs KovaReproduz sees to their end, however they end: the
// console example (as recorded, or straying), a launcher whose child makes
// the calls (KovaReproduz waits for the child) or whose second child
// crashes (KovaReproduz tells it), a program that loads the library for
// each session, and one that never ends (ended at the limit, its processes
// with it).
TEST_P(KovaReproduzNumTrabalho, GivesTheVerdictAndExitCodeItGivesOutsideAnyJob) {
  const Lugar& lugar = GetParam();
  const std::string semDesvios = std::string(kova::Reproducao::kSemDesvios) + ": ";
  const std::string inteira = "desviadas: 0 \xB7 n\xE3o usadas: 0\r\n";
  const std::string saudacao = "Ol\xE1! Tecle e confirme com ENTER.";
  // The crashing child's case is marked: it needs the job's messages.
  const std::pair<teste::ProgramaReproduzido, bool> casos[] = {
      {{"the example as recorded", teste::SessaoDoExemplo(saudacao.c_str()), L"--velocidade imediata",
        Programa(L"ExemploConsole.exe"), 0, {semDesvios, inteira}, "0"},
       false},
      {{"the example straying", teste::SessaoDoExemplo("Bom dia!"), L"--velocidade imediata",
        Programa(L"ExemploConsole.exe"), 1, {std::string(kova::Reproducao::kComDesvios) + ": ", "\"Bom dia!\""}, "0"},
       false},
      {{"a launcher whose child makes the recorded calls", teste::SessaoDoExemplo(saudacao.c_str()),
        L"--velocidade imediata", Programa(L"Lancador.exe") + L" " + Programa(L"ExemploConsole.exe"), 0,
        {semDesvios, inteira}, "0"},
       false},
      {{"a launcher whose second child crashes", teste::SessaoDoExemplo(saudacao.c_str()), L"--velocidade imediata",
        Programa(L"Lancador.exe") + L" " + Programa(L"ExemploConsole.exe") + L" " + Programa(L"Falha.exe"), 1,
        {semDesvios, ", iniciado por ele, terminou por uma falha: 0xC0000005, viola\xE7\xE3o de acesso"}, "0"},
       true},
      {{"a program that loads the library per session", teste::SessoesPorSessao("Sessao 2"),
        L"--velocidade imediata", Programa(L"PorSessao.exe"), 0, {semDesvios, inteira}, "0"},
       false},
      {{"a program that never ends",
        {Linha(1, KovaSim_IniciaComunicacao, {}, 1), Linha(11, KovaSim_LerBuffer, {0}, 0)},
        L"--limite 2",
        Programa(L"EsperaByte.exe"),
        1,
        {"O programa n\xE3o terminou no limite de 2 s: suas janelas foram fechadas e, 5 s depois, seus processos "
         "encerrados."},
        "encerrado por KovaReproduz"},
       false},
  };
  const teste::Variavel ensaio(L"KOVAREPRODUZ_TESTE", lugar.ensaio);
  for (const auto& [caso, precisaDasMensagens] : casos) {
    if (precisaDasMensagens && !lugar.mensagens) continue;
    SCOPED_TRACE(caso.nome);
    const win::Arquivo trabalho = lugar.emTrabalho ? Trabalho(lugar.limites) : win::Arquivo(INVALID_HANDLE_VALUE);
    teste::ConfereReproducao(caso, lugar.emTrabalho ? trabalho.get() : nullptr);
    if (lugar.programaFora) {
      EXPECT_EQ(ProcessosQueTeve(trabalho.get()), 2u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lugares, KovaReproduzNumTrabalho, testing::ValuesIn(kLugares),
                         [](const testing::TestParamInfo<Lugar>& info) { return std::string(info.param.nome); });

}  // namespace
