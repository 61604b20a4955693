// Scripted terminals on the model with a fake clock: which rule answers a
// call, how often, in which state; timed rules and delayed actions; the
// expectations' verdict and report; damaged scripts refused with where and why.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ConversaoDaGravacao.h"
#include "ExecucaoDoRoteiro.h"
#include "Rede.h"
#include "RelatorioDoRoteiro.h"
#include "Roteiro.h"

namespace {

namespace roteiro = kova::roteiro;
using kova::Rede;

constexpr int kT = 0;

roteiro::Roteiro LeJson(const std::string& json) {
  auto lido = roteiro::LeRoteiro(json);
  if (const auto* erro = std::get_if<roteiro::ErroDoRoteiro>(&lido)) {
    ADD_FAILURE() << roteiro::TextoDoErro(*erro) << "\n" << json;
    return {};
  }
  return std::get<roteiro::Roteiro>(lido);
}

// Why a script is refused, as the operator reads it; empty when it is read.
std::string Recusa(const std::string& texto) {
  const auto lido = roteiro::LeRoteiro(texto);
  const auto* erro = std::get_if<roteiro::ErroDoRoteiro>(&lido);
  return erro != nullptr ? roteiro::TextoDoErro(*erro) : std::string();
}

// A network on a fake clock running a script.
class ComRoteiro {
 public:
  explicit ComRoteiro(const std::string& json) : rede_([this] { return agora_; }) {
    auto execucao = std::make_unique<roteiro::ExecucaoDoRoteiro>(LeJson(json), rede_, 0);
    execucao_ = execucao.get();
    rede_.PoeAtendente(std::move(execucao));
  }
  Rede& operator*() { return rede_; }
  Rede* operator->() { return &rede_; }
  const roteiro::ExecucaoDoRoteiro& Execucao() const { return *execucao_; }
  void Avanca(double milissegundos) { agora_ += milissegundos; }

  // Every byte the terminal has for the program now, read until the first
  // read that finds nothing.
  std::string Le(int terminal = kT) {
    std::string lidos;
    for (int byte; (byte = rede_.LerBuffer(terminal)) != 0;) lidos += static_cast<char>(byte);
    return lidos;
  }

 private:
  double agora_ = 0;
  Rede rede_;
  roteiro::ExecucaoDoRoteiro* execucao_;
};

std::string Regras(const std::string& regras, const std::string& espera = "[]") {
  return R"({"versao": 1, "nome": "teste", "regras": )" + regras + R"(, "espera": )" + espera + "}";
}

// A rule answers the call whose every condition it names matches: the
// result it gives tells.
TEST(RoteiroRegras, FireOnlyForTheCallEveryConditionMatches) {
  struct Caso {
    const char* nome;
    const char* quando;
    bool dispara;
  };
  // The call: EscreveDisplay(0, "Senha: ") in state "inicio".
  const Caso casos[] = {
      {"the function alone", R"({"funcao": "EscreveDisplay"})", true},
      {"another function", R"({"funcao": "LimpaDisplay"})", false},
      {"its terminal", R"({"funcao": "EscreveDisplay", "terminal": 0})", true},
      {"another terminal", R"({"funcao": "EscreveDisplay", "terminal": 1})", false},
      {"the exact text", R"({"funcao": "EscreveDisplay", "texto": "Senha: "})", true},
      {"the text without its blank", R"({"funcao": "EscreveDisplay", "texto": "Senha:"})", false},
      {"a prefix", R"({"funcao": "EscreveDisplay", "prefixo": "Sen"})", true},
      {"another prefix", R"({"funcao": "EscreveDisplay", "prefixo": "Total"})", false},
      {"a pattern of the whole text", R"({"funcao": "EscreveDisplay", "padrao": "Sen.a: ?"})", true},
      {"a pattern of a part only", R"({"funcao": "EscreveDisplay", "padrao": "Sen"})", false},
      {"the state it is in", R"({"funcao": "EscreveDisplay", "estado": "inicio"})", true},
      {"another state", R"({"funcao": "EscreveDisplay", "estado": "venda"})", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ComRoteiro rede(Regras(std::string(R"([{"quando": )") + caso.quando + R"(, "faz": [{"tipo": "resultado", "valor": 7}]}])"));
    rede->IniciaComunicacao();
    EXPECT_EQ(rede->EscreveDisplay(kT, "Senha: "), caso.dispara ? 7 : 1);
  }
}

// A display text matched before the network's lock (as the library's
// EscreveDisplay does) is not matched again in the call; matches made
// against another script's patterns, or for another text, are not taken,
// and a previa serves its one call only.
TEST(RoteiroRegras, MatchesMadeBeforeTheCallAreTakenByThatCallAlone) {
  const std::string regras = R"([
    {"quando": {"funcao": "EscreveDisplay", "padrao": "Total .*"}, "faz": [{"tipo": "resultado", "valor": 7}], "vezes": "sempre"},
    {"quando": {"funcao": "EscreveDisplay", "padrao": "Senha.*"}, "faz": [{"tipo": "resultado", "valor": 8}], "vezes": "sempre"}])";
  ComRoteiro rede(Regras(regras));
  ComRoteiro outro(Regras(R"([{"quando": {"funcao": "EscreveDisplay", "padrao": ".*"}}, {"quando": {"funcao": "EscreveDisplay", "padrao": ".*"}}])"));
  rede->IniciaComunicacao();
  const roteiro::ExecucaoDoRoteiro& execucao = rede.Execucao();

  EXPECT_EQ(rede->EscreveDisplay(kT, "Senha: "), 8);
  EXPECT_EQ(execucao.CasamentosNaChamada(), 2u);  // both rules looked at

  EXPECT_EQ(rede->EscreveDisplay(kT, execucao.Antecipa(roteiro::PreviaDoTexto("Senha: ", execucao.Padroes()))), 8);
  EXPECT_EQ(execucao.CasamentosNaChamada(), 2u);
  EXPECT_EQ(rede->EscreveDisplay(kT, "Total 5"), 7);  // spent: this one is matched in the call
  EXPECT_EQ(execucao.CasamentosNaChamada(), 3u);

  // Another script's matches ("everything matches") would fire the first rule.
  EXPECT_EQ(rede->EscreveDisplay(kT, execucao.Antecipa(roteiro::PreviaDoTexto("Senha: ", outro.Execucao().Padroes()))), 8);
  EXPECT_EQ(execucao.CasamentosNaChamada(), 5u);
  // Matches for another text than the call's.
  execucao.Antecipa(roteiro::PreviaDoTexto("Total 5", execucao.Padroes()));
  EXPECT_EQ(rede->EscreveDisplay(kT, "Senha: "), 8);
  EXPECT_EQ(execucao.CasamentosNaChamada(), 7u);

  // No script: the text alone, a null one empty as the network takes it.
  EXPECT_STREQ(roteiro::PreviaDoTexto(nullptr, nullptr).Texto(), "");
  EXPECT_STREQ(roteiro::PreviaDoTexto("Senha", nullptr).Texto(), "Senha");
}

TEST(RoteiroRegras, MatchIntegerArgumentsExactlyAndAPortByItsLetter) {
  ComRoteiro rede(Regras(R"([
    {"quando": {"funcao": "PosicionaCursor", "argumentos": [2, 0]}, "faz": [{"tipo": "resultado", "valor": 5}], "vezes": "sempre"},
    {"quando": {"funcao": "EnviaSerial", "argumentos": [65, "S"]}, "faz": [{"tipo": "resultado", "valor": 9}], "vezes": "sempre"}])"));
  rede->IniciaComunicacao();
  EXPECT_EQ(rede->PosicionaCursor(kT, 2, 0), 5);
  EXPECT_EQ(rede->PosicionaCursor(kT, 2, 1), 1);
  EXPECT_EQ(rede->PosicionaCursor(kT, 1, 0), 1);
  EXPECT_EQ(rede->EnviaSerial(kT, 'A', 'S'), 9);
  EXPECT_EQ(rede->EnviaSerial(kT, 'A', 'R'), 1);
  EXPECT_EQ(rede->EnviaSerial(kT, 'B', 'S'), 1);
}

// Once by default, n times, or always; the first rule that still may fire
// answers, so a rule spent leaves the call to the next one.
TEST(RoteiroRegras, FireAsOftenAsTheyMayThenLeaveTheCallToTheNext) {
  struct Caso {
    const char* vezes;
    std::vector<int> resultados;
  };
  const Caso casos[] = {
      {"", {7, 8, 8, 8}},
      {R"(, "vezes": 2)", {7, 7, 8, 8}},
      {R"(, "vezes": "sempre")", {7, 7, 7, 7}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.vezes);
    ComRoteiro rede(Regras(std::string(R"([{"quando": {"funcao": "LimpaDisplay"}, "faz": [{"tipo": "resultado", "valor": 7}])") +
                           caso.vezes + R"(}, {"quando": {"funcao": "LimpaDisplay"}, "faz": [{"tipo": "resultado", "valor": 8}], "vezes": "sempre"}])"));
    std::vector<int> resultados;
    for (int i = 0; i < 4; ++i) resultados.push_back(rede->LimpaDisplay(kT));
    EXPECT_EQ(resultados, caso.resultados);
  }
}

// A password prompt answered once the program asks, a code scanned once the
// reader is armed (the call armed it before the rule acts), the state moving
// from one to the other.
TEST(RoteiroRegras, AnswerAPromptWithKeysAndAnArmedReaderWithACodeStateByState) {
  ComRoteiro rede(Regras(R"([
    {"nome": "senha", "quando": {"funcao": "EscreveDisplay", "prefixo": "Senha"}, "faz": [{"tipo": "teclas", "texto": "1234\r"}], "vaiPara": "senha digitada"},
    {"nome": "codigo", "quando": {"funcao": "LeituraCodigoBarras", "estado": "senha digitada"}, "faz": [{"tipo": "leitura", "codigo": "789"}], "vaiPara": "lido"}])"));
  rede->IniciaComunicacao();
  rede->LeituraCodigoBarras(kT);  // not yet in the state: the reader stays armed, nothing comes
  EXPECT_EQ(rede.Le(), "");
  rede->EscreveDisplay(kT, "Senha:");
  EXPECT_EQ(rede.Execucao().Estado(), "senha digitada");
  EXPECT_EQ(rede.Le(), "1234\r");
  rede->LeituraCodigoBarras(kT);
  EXPECT_EQ(rede.Le(), "\x02" "789\x03");
  EXPECT_EQ(rede.Execucao().Estado(), "lido");
  EXPECT_EQ(rede.Execucao().Disparos(), (std::vector<int>{1, 1}));
}

TEST(RoteiroRegras, ActEachWayATerminalCan) {
  ComRoteiro rede(Regras(R"([
    {"quando": {"funcao": "VersaoFirmware", "terminal": 1}, "faz": [
      {"tipo": "bytes", "bytes": [65, 66], "enquadrado": true}, {"tipo": "bytes", "bytes": "C"},
      {"tipo": "pausa", "leituras": 2}, {"tipo": "bytes", "bytes": "D"}], "vezes": "sempre"},
    {"quando": {"funcao": "LeituraCodigoBarras", "terminal": 0, "estado": "inicio"}, "faz": [{"tipo": "esc"}], "vaiPara": "esc"},
    {"quando": {"funcao": "LeituraCodigoBarras", "terminal": 0, "estado": "esc"}, "faz": [{"tipo": "timeoutLeitor"}], "vaiPara": "t"},
    {"quando": {"funcao": "LimpaDisplay", "terminal": 0}, "faz": [{"tipo": "ruido", "valor": 33}, {"tipo": "recusaSerial"},
      {"tipo": "presenca", "presente": false, "terminal": 2}, {"tipo": "custo", "microssegundos": 250}]}])"));
  rede->IniciaComunicacao();
  rede->DefineCustoChamada(0);
  rede->SelecionaProtocolo(0);
  rede->VersaoFirmware(1);
  // The simulation's own firmware reply first, then the script's bytes.
  std::string lidos;
  for (int i = 0; i < 200; ++i) lidos += static_cast<char>(rede->LerBuffer(1));
  EXPECT_NE(lidos.find(std::string("\x02" "AB\x03" "C") + '\0' + '\0' + "D"), std::string::npos);
  rede->LeituraCodigoBarras(kT);
  EXPECT_EQ(rede.Le(), "\x1B\r");
  rede->LeituraCodigoBarras(kT);
  EXPECT_EQ(rede.Le(), "\x01\r");
  rede->LimpaDisplay(kT);
  EXPECT_EQ(rede->LerBuffer(kT), 33);
  EXPECT_EQ(rede->EnviaSerial(kT, 'x', 'S'), 0);
  EXPECT_EQ(rede->EnviaSerial(kT, 'x', 'S'), 1);
  EXPECT_EQ(rede->LimpaDisplay(2), 0);
  EXPECT_EQ(rede->CustoChamada(), 250u);
}

// Delays count on the model's clock: bytes come at the first call after
// their time, not before; a timed rule fires some time after the start, or
// after its state was entered, each time it is entered.
TEST(RoteiroTempo, DelayedActionsAndTimedRulesWaitForTheClock) {
  ComRoteiro rede(Regras(R"([
    {"quando": {"funcao": "IniciaComunicacao"}, "faz": [{"tipo": "teclas", "texto": "A", "atraso": 100},
                                                        {"tipo": "teclas", "texto": "B", "atraso": 50}]},
    {"quando": {"apos": 300}, "faz": [{"tipo": "teclas", "texto": "C"}], "vaiPara": "espera"},
    {"quando": {"apos": 200, "estado": "espera"}, "faz": [{"tipo": "teclas", "texto": "D"}], "vaiPara": "inicio", "vezes": "sempre"},
    {"quando": {"funcao": "LimpaDisplay"}, "vaiPara": "espera", "vezes": "sempre"}])"));
  rede->IniciaComunicacao();
  rede.Avanca(49);
  EXPECT_EQ(rede.Le(), "");
  rede.Avanca(1);
  EXPECT_EQ(rede.Le(), "B");
  rede.Avanca(50);
  EXPECT_EQ(rede.Le(), "A");
  rede.Avanca(199);
  EXPECT_EQ(rede.Le(), "");
  rede.Avanca(1);  // 300 ms after the start
  EXPECT_EQ(rede.Le(), "C");
  EXPECT_EQ(rede.Execucao().Estado(), "espera");
  rede.Avanca(199);
  EXPECT_EQ(rede.Le(), "");
  rede.Avanca(1);
  EXPECT_EQ(rede.Le(), "D");
  EXPECT_EQ(rede.Execucao().Estado(), "inicio");
  rede.Avanca(1000);  // the start's timed rule fired once; nothing more comes
  EXPECT_EQ(rede.Le(), "");
  rede->LimpaDisplay(kT);  // entered again: its timed rule counts from now
  rede.Avanca(199);
  EXPECT_EQ(rede.Le(), "");
  rede.Avanca(1);
  EXPECT_EQ(rede.Le(), "D");
}

// As the control API starts one: read and made ready, then started later.
TEST(RoteiroTempo, AScriptMadeReadyBeforeItStartsCountsItsTimesFromItsStart) {
  double agora = 0;
  Rede rede([&agora] { return agora; });
  auto execucao = std::make_unique<roteiro::ExecucaoDoRoteiro>(LeJson(Regras(R"([
    {"quando": {"apos": 300}, "faz": [{"tipo": "teclas", "texto": "C"}], "vaiPara": "espera"},
    {"quando": {"apos": 200, "estado": "espera"}, "faz": [{"tipo": "teclas", "texto": "D"}]}])")), rede, 0);
  agora = 1000;
  execucao->ComecaEm(rede.AgoraEmMilissegundos());
  rede.PoeAtendente(std::move(execucao));
  rede.IniciaComunicacao();
  const auto le = [&] {
    std::string lidos;
    for (int byte; (byte = rede.LerBuffer(kT)) != 0;) lidos += static_cast<char>(byte);
    return lidos;
  };
  agora += 299;
  EXPECT_EQ(le(), "");
  agora += 1;
  EXPECT_EQ(le(), "C");
  agora += 199;
  EXPECT_EQ(le(), "") << "the state entered at its start's time";
  agora += 1;
  EXPECT_EQ(le(), "D");
}

// The console program's session against a script with every kind of
// expectation: met, then each one unmet, named first in the report with
// what was found and the calls around it.
void Sessao(Rede& rede) {
  rede.IniciaComunicacao();
  rede.LimpaDisplay(kT);
  rede.EscreveDisplay(kT, "TOTAL 10,00");
  rede.PosicionaCursor(kT, 2, 0);
  rede.EscreveDisplay(kT, "OK");
  rede.EnviaSerial(kT, 'A', 'S');
  rede.EnviaSerial(kT, '\n', 'S');
  rede.LerBuffer(kT);
}

TEST(RoteiroExpectativas, AreMetOrNamedWithWhatWasFoundAndTheCallsAroundIt) {
  struct Caso {
    const char* nome;
    const char* espera;
    const char* primeira;  // the first unmet expectation's name; empty: all met
    const char* detalhe;   // a piece of its detail
  };
  const Caso casos[] = {
      {"all met",
       R"([{"tipo": "display", "linha": 1, "texto": "TOTAL 10,00"}, {"tipo": "display", "linha": 2, "padrao": "O."},
           {"tipo": "serial", "porta": "S", "bytes": [65, 10]}, {"tipo": "serial", "porta": "R", "bytes": []},
           {"tipo": "chamadas", "funcao": "EnviaSerial", "terminal": 0, "vezes": 2},
           {"tipo": "semDesvios", "permite": ["IniciaComunicacao", "LimpaDisplay", "EscreveDisplay", "PosicionaCursor", "LerBuffer"]}])",
       "", ""},
      {"a display line", R"([{"tipo": "display", "linha": 1, "texto": "TOTAL 12,00"}])",
       "display do terminal 0, linha 1: \xABTOTAL 12,00\xBB", "mostra \xABTOTAL 10,00\xBB"},
      {"named by the script", R"([{"nome": "total", "tipo": "display", "texto": "x"}])", "total", "EscreveDisplay(0, \"OK\")"},
      {"a serial port", R"([{"tipo": "serial", "bytes": "AB"}])", "serial 1 do terminal 0: \xAB" "AB\xBB", "EnviaSerial(0, 0x0A, 'S') = 1"},
      {"a count of calls", R"([{"tipo": "chamadas", "funcao": "EscreveDisplay", "vezes": 1}])",
       "EscreveDisplay: 1 chamada", "feita 2 vezes"},
      {"a stray call", R"([{"tipo": "semDesvios", "permite": ["IniciaComunicacao", "LimpaDisplay", "EscreveDisplay", "LerBuffer"]},
                          {"tipo": "chamadas", "funcao": "EnviaSerial", "vezes": 2}])",
       "nenhuma chamada fora do roteiro", "> chamada 4: PosicionaCursor(0, 2, 0) = 1"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ComRoteiro rede(Regras("[]", caso.espera));
    Sessao(*rede);
    const std::string relatorio = roteiro::Relatorio(rede.Execucao(), "venda.json");
    const auto expectativas = roteiro::ExpectativasDoRelatorio(relatorio);
    EXPECT_EQ(expectativas.size(), rede.Execucao().Dados().expectativas.size()) << relatorio;
    if (*caso.primeira == '\0') {
      EXPECT_EQ(relatorio.rfind(std::string(roteiro::kCumprido) + ": venda.json\r\n", 0), 0u) << relatorio;
      for (const auto& expectativa : expectativas) EXPECT_TRUE(expectativa.cumprida) << expectativa.nome;
      continue;
    }
    EXPECT_EQ(relatorio.rfind(std::string(roteiro::kNaoCumprido) + ": venda.json\r\nPrimeira expectativa n\xE3o cumprida: " +
                                  caso.primeira + "\r\n", 0), 0u) << relatorio;
    ASSERT_FALSE(expectativas.empty());
    EXPECT_FALSE(expectativas.front().cumprida);
    EXPECT_EQ(expectativas.front().nome, caso.primeira);
    EXPECT_NE(expectativas.front().detalhe.find(caso.detalhe), std::string::npos) << expectativas.front().detalhe;
  }
}

// A call that a rule's conditions match, count aside, does not stray; nor
// one an expectation counts.
TEST(RoteiroExpectativas, ACallStraysWhenNoRuleNorExpectationAllowsIt) {
  ComRoteiro rede(Regras(R"([{"quando": {"funcao": "LimpaDisplay", "terminal": 0}}])",
                         R"([{"tipo": "semDesvios"}, {"tipo": "chamadas", "funcao": "LerBuffer", "terminal": 1, "vezes": 1}])"));
  rede->LimpaDisplay(kT);
  rede->LimpaDisplay(kT);
  rede->LerBuffer(1);
  EXPECT_EQ(rede.Execucao().Desviadas(), 0u);
  rede->LimpaDisplay(1);
  rede->LerBuffer(kT);
  EXPECT_EQ(rede.Execucao().Desviadas(), 2u);
  EXPECT_EQ(rede.Execucao().Chamadas(), 5u);
}

// A damaged script is refused with the line and column of a syntax fault
// (where the token the parser stopped at begins), or the field where the
// content is wrong, and the reason.
TEST(RoteiroLeitura, ADamagedScriptIsRefusedWithWhereAndWhy) {
  struct Caso {
    const char* nome;
    std::string texto;
    const char* erro;
  };
  const Caso casos[] = {
      {"a missing comma", "{\"versao\": 1,\n  \"regras\": [\n    {\"quando\": {\"funcao\": \"LimpaDisplay\"} \"faz\": []}\n  ]\n}",
       "linha 3, coluna 43: JSON malformado"},
      {"cut short", "{\"versao\": 1,\n \"regras\": [", "linha 2, coluna 13: o texto acaba antes do fim do JSON"},
      {"another version", R"({"versao": 2})", "versao: esta biblioteca l\xC3\xAA roteiros da vers\xC3\xA3o 1, n\xC3\xA3o da vers\xC3\xA3o 2"},
      {"no version", R"({"regras": []})", "falta o campo \xE2\x80\x9cversao\xE2\x80\x9d"},
      {"a misspelt field", R"({"versao": 1, "regras": [{"quando": {"funcao": "LimpaDisplay"}, "fax": []}]})", "regras[0].fax: campo desconhecido"},
      {"an unknown function", R"({"versao": 1, "regras": [{"quando": {"funcao": "Limpa"}}]})", "regras[0].quando.funcao: \xE2\x80\x9cLimpa\xE2\x80\x9d n\xC3\xA3o \xC3\xA9 uma das onze"},
      {"an unknown action", R"({"versao": 1, "regras": [{"quando": {"funcao": "LimpaDisplay"}, "faz": [{"tipo": "voa"}]}]})", "regras[0].faz[0].tipo: falta, ou n\xC3\xA3o"},
      {"neither call nor time", R"({"versao": 1, "regras": [{"quando": {"terminal": 0}}]})", "regras[0].quando: diga"},
      {"a bad pattern", R"({"versao": 1, "regras": [{"quando": {"funcao": "EscreveDisplay", "padrao": "(("}}]})", "regras[0].quando.padrao: n\xC3\xA3o \xC3\xA9 um padr\xC3\xA3o aceito: falta o )"},
      {"a pattern too long", R"({"versao": 1, "regras": [{"quando": {"funcao": "LimpaDisplay"}}, {"quando": {"funcao": "EscreveDisplay", "padrao": ")" + std::string(300, 'a') + R"("}}]})",
       "regras[1].quando.padrao: n\xC3\xA3o \xC3\xA9 um padr\xC3\xA3o aceito: tem 300 caracteres"},
      {"an expectation's pattern", R"({"versao": 1, "espera": [{"tipo": "display", "padrao": "a{1000}"}]})",
       "espera[0].padrao: n\xC3\xA3o \xC3\xA9 um padr\xC3\xA3o aceito: repeti\xC3\xA7\xC3\xA3o de mais de 100 vezes"},
      {"a back-reference", R"({"versao": 1, "espera": [{"tipo": "display", "linha": 2, "padrao": "(a)\\1"}]})",
       "espera[0].padrao: n\xC3\xA3o \xC3\xA9 um padr\xC3\xA3o aceito: \\1 no caractere 4"},
      {"a byte out of range", R"({"versao": 1, "espera": [{"tipo": "serial", "bytes": [1, 300]}]})", "espera[0].bytes[1]: deveria ser um byte de 0 a 255"},
      {"a text the display lacks", R"({"versao": 1, "espera": [{"tipo": "display", "texto": "\u4e2d"}]})", "espera[0].texto: tem um caractere"},
      {"a count that is no number", R"({"versao": 1, "regras": [{"quando": {"funcao": "LimpaDisplay"}, "vezes": "muitas"}]})", "regras[0].vezes: deveria ser um n\xC3\xBAmero inteiro de 1 a"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string erro = Recusa(caso.texto);
    EXPECT_EQ(erro.rfind(caso.erro, 0), 0u) << erro;
  }
}

// What a field cannot hold is refused with the field, never wrapped nor
// rounded into it; nesting past the limit at the bracket that goes too deep,
// before the values are built, however deep it goes.
TEST(RoteiroLeitura, NumbersAndNestingItCannotHoldAreRefusedWithWhere) {
  const std::string inicio = R"({"versao": 1, "nome": )";
  auto aninhado = [&](std::size_t niveis) {
    return inicio + std::string(niveis, '[') + std::string(niveis, ']') + "}";
  };
  // The 64th list inside the script's object is the 65th level.
  const std::string fundoDemais = "linha 1, coluna " + std::to_string(inicio.size() + 64) +
                                  ": listas e objetos uns dentro dos outros em mais de 64 n\xC3\xADveis";
  auto regra = [](const std::string& quando, const std::string& faz = "") {
    return R"({"versao": 1, "regras": [{"quando": {"funcao": "EnviaSerial")" + (quando.empty() ? "" : ", " + quando) +
           R"(}, "faz": [)" + faz + "]}]}";
  };
  struct Caso {
    const char* nome;
    std::string texto;
    std::string erro;
  };
  const Caso casos[] = {
      {"a terminal too large for a double", regra(R"("terminal": 1e999)"), "regras[0].quando.terminal: \xC3\xA9 um n\xC3\xBAmero grande demais"},
      {"one in a list", R"({"versao": 1, "espera": [{"tipo": "serial", "bytes": [1, 2, -1e999]}]})", "espera[0].bytes[2]: \xC3\xA9 um n\xC3\xBAmero grande demais"},
      {"a terminal of 2^64-1", regra(R"("terminal": 18446744073709551615)"), "regras[0].quando.terminal: deveria ser um n\xC3\xBAmero inteiro de -2147483648 a 2147483647"},
      {"a byte of 2^32", R"({"versao": 1, "espera": [{"tipo": "serial", "bytes": [4294967296]}]})", "espera[0].bytes[0]: deveria ser um byte de 0 a 255"},
      {"an argument of 2^32", regra(R"("argumentos": [4294967296, "S"])"), "regras[0].quando.argumentos[0]: deveria ser um n\xC3\xBAmero inteiro de -2147483648 a 2147483647"},
      {"an argument of 2^64-1", regra(R"("argumentos": [65, 18446744073709551615])"), "regras[0].quando.argumentos[1]: deveria ser um n\xC3\xBAmero inteiro de"},
      {"a result of 2^31", regra("", R"({"tipo": "resultado", "valor": 2147483648})"), "regras[0].faz[0].valor: deveria ser um n\xC3\xBAmero inteiro de"},
      {"a version of 2^64+1", R"({"versao": 18446744073709551617})", "versao: esta biblioteca l\xC3\xAA roteiros da vers\xC3\xA3o 1"},
      {"a list 65 levels deep", aninhado(64), fundoDemais},
      {"12,000 levels deep", aninhado(12'000), fundoDemais},
      {"a million levels deep", aninhado(1'000'000), fundoDemais},
      {"objects as deep", inicio + [] { std::string t; for (int i = 0; i < 100; ++i) t += R"({"a": )"; return t + "1" + std::string(100, '}'); }() + "}",
       "linha 1, coluna " + std::to_string(inicio.size() + 63 * 6 + 1) + ": listas e objetos"},
      // Within the limit the JSON is read and the field refused as any other.
      {"64 levels", aninhado(63), "nome: deveria ser um texto"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string erro = Recusa(caso.texto);
    EXPECT_EQ(erro.rfind(caso.erro, 0), 0u) << erro;
  }
  // Brackets in a text are no nesting; numbers at the edges of their fields are read.
  const roteiro::Roteiro lido = LeJson(R"({"versao": 1, "nome": ")" + std::string(100, '[') + R"(\"{", "regras": [{"quando": {"funcao": "EnviaSerial", "terminal": -2147483648, "argumentos": [-2147483648, 2147483647]}, "faz": [{"tipo": "bytes", "bytes": [0, 255]}]}]})");
  EXPECT_EQ(lido.nome, std::string(100, '[') + "\"{");
  ASSERT_EQ(lido.regras.size(), 1u);
  EXPECT_EQ(lido.regras[0].quando.terminal, -2147483647 - 1);
  EXPECT_EQ(lido.regras[0].quando.argumentos, (std::vector<int>{-2147483647 - 1, 2147483647}));
  ASSERT_EQ(lido.regras[0].faz.size(), 1u);
  EXPECT_EQ(lido.regras[0].faz[0].bytes, std::string("\0\xFF", 2));
}

// A recording made into a script gives a script the reader takes, whatever
// the recording holds: a byte days after its call waits as long as a script
// can (a day), a terminal of any number the library takes is named.
TEST(RoteiroConversao, AScriptMadeFromARecordingReadsBackWhateverItsTimesAndTerminals) {
  auto registro = [](double ms, int funcao, std::initializer_list<int> argumentos, int resultado) {
    kova::formato::Registro linha;
    linha.milissegundos = ms;
    linha.funcao = funcao;
    linha.argumentos = argumentos;
    linha.resultado = resultado;
    return linha;
  };
  kova::formato::Gravacao gravacao;
  gravacao.registros = {registro(1, KovaSim_PosicionaCursor, {5, 2, 0}, 1),
                        registro(3 * 86'400'000.0, KovaSim_LerBuffer, {5}, '1'),
                        registro(4 * 86'400'000.0, KovaSim_PosicionaCursor, {-2'000'000'000, 1, 0}, 1),
                        registro(4 * 86'400'000.0 + 5, KovaSim_LerBuffer, {-2'000'000'000}, '2')};
  const roteiro::Roteiro lido = LeJson(roteiro::RoteiroDaGravacao(gravacao, "longa.txt"));
  ASSERT_EQ(lido.regras.size(), 2u);
  ASSERT_EQ(lido.regras[0].faz.size(), 1u);
  EXPECT_EQ(lido.regras[0].faz[0].atraso, roteiro::kMaiorAtraso);
  EXPECT_EQ(lido.regras[1].quando.terminal, -2'000'000'000);
  ASSERT_EQ(lido.regras[1].faz.size(), 1u);
  EXPECT_EQ(lido.regras[1].faz[0].atraso, 5u);
}

// Texts in the file are UTF-8; the terminal's are Windows-1252.
TEST(RoteiroLeitura, TextsBecomeTheTerminalsWindows1252) {
  const roteiro::Roteiro lido = LeJson(R"({"versao": 1, "regras": [{"quando": {"funcao": "EscreveDisplay", "texto": "Ol\u00e1 \u20ac"}}]})");
  ASSERT_EQ(lido.regras.size(), 1u);
  EXPECT_EQ(lido.regras[0].quando.texto, "Ol\xE1 \x80");
  EXPECT_EQ(lido.regras[0].nome, "regra 1");
  EXPECT_EQ(lido.regras[0].vezes, 1);
}

}  // namespace
