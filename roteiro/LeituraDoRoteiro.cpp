// Reading a script file: its JSON, its version, its rules and expectations,
// each field checked, with where a fault lies.
#include <utility>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

#include "Gravacao.h"
#include "JsonDeFora.h"
#include "Roteiro.h"
#include "Unicode1252.h"

namespace kova::roteiro {
namespace {

using Json = nlohmann::json;

// Turns a script's text into a Roteiro, or into one error that says where the fault is. LeRoteiro
// parses the JSON with LeJson, then LeRaiz descends through rules, conditions, actions and
// expectations, wrapping the JSON objects it meets in an Objeto that knows its path. A bad field
// throws Defeito, which LeRoteiro catches, so the first fault ends the reading. Faults in the JSON
// syntax or nesting are reported by line and column, faults in a field by its path. The readers
// call Objeto::Confere last, because it refuses any field not yet asked for.
constexpr char kStx = 2;
constexpr char kEtx = 3;

// A fault in a field, at the path that names it.
struct Defeito {
  // A path such as "regras[2].faz[0].atraso", with list positions counted from 0; empty for the
  // root object.
  std::string onde;
  std::string mensagem;
};

// A JSON object being read: its path for the messages, and the fields read,
// so that one nobody asked for (a misspelt name) is refused.
class Objeto {
 public:
  // Only a reference to the JSON is kept, so the value must outlive this object. Checking the kind
  // here lets the other methods look fields up without testing it again.
  Objeto(const Json& json, std::string onde) : json_(json), onde_(std::move(onde)) {
    if (!json_.is_object()) throw Defeito{onde_, "deveria ser um objeto {\u2026}"};
  }

  const std::string& Onde() const { return onde_; }
  std::string Abaixo(std::string_view campo) const { return onde_.empty() ? std::string(campo) : onde_ + "." + std::string(campo); }
  // Does not mark the field as read, so Confere still refuses it unless one of the reading methods
  // also asks for it.
  bool Tem(std::string_view campo) const { return json_.contains(campo); }

  // Notes the name even when the field is absent, which is harmless to Confere. Null means absent;
  // a field written as JSON null gives a valid pointer and then fails the caller's type check. The
  // pointer refers into the document being read.
  const Json* Campo(std::string_view campo) {
    lidos_.emplace_back(campo);
    const auto onde = json_.find(campo);
    return onde == json_.end() ? nullptr : &*onde;
  }
  // The fault is placed at the enclosing object, since the field itself has no place: "regras[0]"
  // lacks "quando".
  const Json& Obrigatorio(std::string_view campo) {
    const Json* valor = Campo(campo);
    if (valor == nullptr) throw Defeito{onde_, "falta o campo \u201c" + std::string(campo) + "\u201d"};
    return *valor;
  }

  // Nothing is returned only when the field is absent; a wrong type or range throws. That is why
  // callers may dereference the result right after Obrigatorio. A number written as 3.0 is a float
  // to the JSON library and is refused.
  std::optional<long long> Inteiro(std::string_view campo, long long menor, long long maior) {
    const Json* valor = Campo(campo);
    if (valor == nullptr) return std::nullopt;
    const auto inteiro = InteiroEntre(*valor, menor, maior);
    if (!inteiro)
      throw Defeito{Abaixo(campo), "deveria ser um n\u00famero inteiro de " + std::to_string(menor) + " a " +
                                       std::to_string(maior)};
    return inteiro;
  }
  std::optional<bool> Logico(std::string_view campo) {
    const Json* valor = Campo(campo);
    if (valor == nullptr) return std::nullopt;
    if (!valor->is_boolean()) throw Defeito{Abaixo(campo), "deveria ser true ou false"};
    return valor->get<bool>();
  }
  // A text, as Windows-1252 bytes.
  std::optional<std::string> Texto(std::string_view campo) {
    const Json* valor = Campo(campo);
    if (valor == nullptr) return std::nullopt;
    if (!valor->is_string()) throw Defeito{Abaixo(campo), "deveria ser um texto \"\u2026\""};
    // From here on the text is one byte per character, so patterns, prefixes and expected lines
    // can be compared byte by byte with what the terminal shows.
    auto texto = formato::Utf8Para1252(valor->get_ref<const std::string&>());
    if (!texto) throw Defeito{Abaixo(campo), "tem um caractere que o terminal (Windows-1252) n\u00e3o mostra"};
    return texto;
  }

  // Every field of the object was one asked for.
  void Confere() const {
    for (const auto& [campo, valor] : json_.items())
      if (std::find(lidos_.begin(), lidos_.end(), campo) == lidos_.end())
        throw Defeito{Abaixo(campo), "campo desconhecido"};
  }

 private:
  const Json& json_;
  std::string onde_;
  std::vector<std::string> lidos_;
};

// A terminal: any number the library's calls take.
std::optional<long long> Terminal(Objeto& objeto) {
  // The range is exactly that of int, so the callers' casts lose nothing. The object is taken by
  // reference so that the field is noted as read in the caller's copy.
  return objeto.Inteiro("terminal", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

std::string Item(const std::string& onde, std::size_t i) { return onde + "[" + std::to_string(i) + "]"; }

// Callers use it in their loop conditions, so a value that is no list is refused before its first
// element is touched, and an empty list simply gives no turns.
const Json& Lista(const Json& json, const std::string& onde) {
  if (!json.is_array()) throw Defeito{onde, "deveria ser uma lista [\u2026]"};
  return json;
}

// The number (1 to 11) of the function a field names; 0 when there is no
// such field.
int NumeroDaFuncaoDoCampo(Objeto& objeto, std::string_view campo) {
  const auto nome = objeto.Texto(campo);
  if (!nome) return 0;
  // NumeroDaFuncao also gives 0, for an unknown name, so that case must throw here; otherwise a
  // misspelt function would look like an absent field. The name is turned back to UTF-8 to join
  // the message.
  const int funcao = formato::NumeroDaFuncao(*nome);
  if (funcao == 0)
    throw Defeito{objeto.Abaixo(campo), "\u201c" + formato::Utf8De1252(*nome) +
                                            "\u201d n\u00e3o \u00e9 uma das onze fun\u00e7\u00f5es (sem o prefixo Lumarq_KOVA_)"};
  return funcao;
}

// An argument: an integer, or a one-letter text for its code (a port "S").
int Argumento(const Json& valor, const std::string& onde) {
  constexpr long long kMenor = std::numeric_limits<int>::min();
  constexpr long long kMaior = std::numeric_limits<int>::max();
  if (valor.is_number_integer()) {
    const auto inteiro = InteiroEntre(valor, kMenor, kMaior);
    if (!inteiro)
      throw Defeito{onde, "deveria ser um n\u00famero inteiro de " + std::to_string(kMenor) + " a " + std::to_string(kMaior)};
    return static_cast<int>(*inteiro);
  }
  // The size is measured in UTF-8 bytes, so only a single ASCII character passes: "S" gives 83 and
  // "5" gives 53, not 5, while an accented letter takes two bytes and is refused.
  if (valor.is_string() && valor.get_ref<const std::string&>().size() == 1)
    return static_cast<unsigned char>(valor.get_ref<const std::string&>()[0]);
  throw Defeito{onde, "deveria ser um n\u00famero inteiro ou uma letra"};
}

// Bytes written as a list of numbers 0 to 255, or as a text.
std::string Bytes(Objeto& objeto, std::string_view campo) {
  const Json* valor = objeto.Campo(campo);
  if (valor == nullptr) return {};
  if (valor->is_string()) return *objeto.Texto(campo);
  std::string bytes;
  const std::string onde = objeto.Abaixo(campo);
  for (std::size_t i = 0; i < Lista(*valor, onde).size(); ++i) {
    const auto byte = InteiroEntre((*valor)[i], 0, 255);
    if (!byte) throw Defeito{Item(onde, i), "deveria ser um byte de 0 a 255"};
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

// A pattern, compiled once here for every match to come.
std::optional<Padrao> LePadrao(Objeto& objeto, std::string_view campo) {
  const auto texto = objeto.Texto(campo);
  if (!texto) return std::nullopt;
  std::string erro;
  auto padrao = Padrao::Compila(*texto, &erro);
  if (!padrao) throw Defeito{objeto.Abaixo(campo), "n\u00e3o \u00e9 um padr\u00e3o aceito: " + erro};
  return padrao;
}

// Takes the object by value: the record of fields read lives and ends with this call, which makes
// the closing Confere complete.
Condicao LeCondicao(Objeto objeto) {
  Condicao quando;
  quando.funcao = NumeroDaFuncaoDoCampo(objeto, "funcao");
  if (const auto terminal = Terminal(objeto)) quando.terminal = static_cast<int>(*terminal);
  if (const Json* argumentos = objeto.Campo("argumentos")) {
    const std::string onde = objeto.Abaixo("argumentos");
    // Created even for an empty list, so "argumentos": [] stays distinct from a condition that
    // does not mention arguments.
    quando.argumentos.emplace();
    for (std::size_t i = 0; i < Lista(*argumentos, onde).size(); ++i)
      quando.argumentos->push_back(Argumento((*argumentos)[i], Item(onde, i)));
  }
  quando.texto = objeto.Texto("texto");
  quando.prefixo = objeto.Texto("prefixo");
  quando.padrao = LePadrao(objeto, "padrao");
  quando.estado = objeto.Texto("estado");
  if (const auto apos = objeto.Inteiro("apos", 0, kMaiorAtraso)) quando.apos = static_cast<std::uint32_t>(*apos);
  // True when both or neither are given. With no function and no time it compares true with true;
  // with function 5 and a time, false with false. Since `apos` is optional, a time of 0 counts as
  // given.
  if ((quando.funcao == 0) == !quando.apos)
    throw Defeito{objeto.Onde(), "diga \u201cfuncao\u201d (a chamada que a dispara) ou \u201capos\u201d (o tempo), um dos dois"};
  // A time rule has function 0, so it is refused these fields too. The three may be combined with
  // one another.
  if ((quando.texto || quando.prefixo || quando.padrao) && quando.funcao != formato::kEscreveDisplay)
    throw Defeito{objeto.Onde(), "texto, prefixo e padrao valem s\u00f3 para EscreveDisplay"};
  objeto.Confere();
  return quando;
}

struct NomeDeAcao {
  std::string_view nome;
  TipoDeAcao tipo;
};
// "teclas" and "bytes" give the same kind of action; LeAcao tells them apart by name to know which
// field holds the content.
constexpr NomeDeAcao kAcoes[] = {
    {"teclas", TipoDeAcao::kBytes},         {"bytes", TipoDeAcao::kBytes},
    {"leitura", TipoDeAcao::kLeitura},      {"esc", TipoDeAcao::kEsc},
    {"timeoutLeitor", TipoDeAcao::kTimeoutLeitor}, {"pausa", TipoDeAcao::kPausa},
    {"ruido", TipoDeAcao::kRuido},          {"recusaSerial", TipoDeAcao::kRecusaSerial},
    {"presenca", TipoDeAcao::kPresenca},    {"custo", TipoDeAcao::kCusto},
    {"resultado", TipoDeAcao::kResultado},
};

Acao LeAcao(Objeto objeto) {
  const std::string nome = objeto.Texto("tipo").value_or("");
  const auto tipo = std::find_if(std::begin(kAcoes), std::end(kAcoes), [&](const NomeDeAcao& a) { return a.nome == nome; });
  // An absent "tipo" became an empty name, which is not in the table, so it ends in the same fault
  // as an unknown one.
  if (tipo == std::end(kAcoes)) throw Defeito{objeto.Abaixo("tipo"), "falta, ou n\u00e3o \u00e9 uma das a\u00e7\u00f5es (README)"};
  Acao acao;
  acao.tipo = tipo->tipo;
  acao.atraso = static_cast<std::uint32_t>(objeto.Inteiro("atraso", 0, kMaiorAtraso).value_or(0));
  if (const auto terminal = Terminal(objeto)) acao.terminal = static_cast<int>(*terminal);
  switch (acao.tipo) {
    case TipoDeAcao::kBytes:
      // Asking only for the field that fits the name makes Confere refuse the other: "bytes"
      // inside a "teclas" action is an unknown field.
      acao.bytes = nome == "teclas" ? objeto.Texto("texto").value_or("") : Bytes(objeto, "bytes");
      // Wraps the content in the STX and ETX control bytes: "12" becomes the four bytes 2, '1',
      // '2', 3, and empty content becomes 2, 3.
      if (objeto.Logico("enquadrado").value_or(false)) acao.bytes = kStx + acao.bytes + kEtx;
      break;
    case TipoDeAcao::kLeitura:
      // Makes sure the field exists, so the dereference on the next line always has a value.
      objeto.Obrigatorio("codigo");
      acao.bytes = *objeto.Texto("codigo");
      break;
    case TipoDeAcao::kPausa: acao.valor = static_cast<int>(objeto.Inteiro("leituras", 1, 1'000'000).value_or(1)); break;
    case TipoDeAcao::kRuido: acao.valor = static_cast<int>(objeto.Inteiro("valor", 0, 255).value_or(0)); break;
    case TipoDeAcao::kPresenca: acao.valor = objeto.Logico("presente").value_or(false) ? 1 : 0; break;
    case TipoDeAcao::kCusto: acao.valor = static_cast<int>(objeto.Inteiro("microssegundos", 0, 10'000'000).value_or(0)); break;
    case TipoDeAcao::kResultado:
      objeto.Obrigatorio("valor");
      acao.valor = static_cast<int>(*objeto.Inteiro("valor", -2'147'483'647LL - 1, 2'147'483'647));
      // An "atraso" of 0 written out is accepted, as it equals leaving the field out.
      if (acao.atraso != 0) throw Defeito{objeto.Abaixo("atraso"), "o resultado vale s\u00f3 para a pr\u00f3pria chamada, sem atraso"};
      break;
    // Esc, timeoutLeitor and recusaSerial have no fields of their own beyond the type, delay and
    // terminal, so any other field in them is refused by Confere.
    default: break;
  }
  objeto.Confere();
  return acao;
}

Regra LeRegra(Objeto objeto, std::size_t numero) {
  Regra regra;
  // Default names count from 1 while paths count from 0: the unnamed rule at regras[0] is "regra
  // 1".
  regra.nome = objeto.Texto("nome").value_or("regra " + std::to_string(numero + 1));
  // Read before the actions because the check on kResultado below needs to know whether a call or
  // the time triggers the rule.
  regra.quando = LeCondicao(Objeto(objeto.Obrigatorio("quando"), objeto.Abaixo("quando")));
  if (const Json* faz = objeto.Campo("faz")) {
    const std::string onde = objeto.Abaixo("faz");
    for (std::size_t i = 0; i < Lista(*faz, onde).size(); ++i) {
      regra.faz.push_back(LeAcao(Objeto((*faz)[i], Item(onde, i))));
      if (regra.faz.back().tipo == TipoDeAcao::kResultado && regra.quando.funcao == 0)
        throw Defeito{Item(onde, i), "uma regra de tempo n\u00e3o responde a uma chamada"};
    }
  }
  regra.vaiPara = objeto.Texto("vaiPara");
  if (const Json* vezes = objeto.Campo("vezes")) {
    // "sempre" leaves the member at its initial value, a number from 1 replaces it, and an absent
    // field means once. Any other text reaches Inteiro and is refused there.
    if (!(vezes->is_string() && *vezes == "sempre")) regra.vezes = static_cast<int>(*objeto.Inteiro("vezes", 1, 1'000'000'000));
  } else {
    regra.vezes = 1;
  }
  objeto.Confere();
  return regra;
}

// The position found here is cast to TipoDeExpectativa, so the order must be the enum's:
// "chamadas" at index 2 has to be the value of kChamadas. Adding or moving a name means changing
// both.
constexpr std::string_view kTiposDeExpectativa[] = {"display", "serial", "chamadas", "semDesvios"};

Expectativa LeExpectativa(Objeto objeto) {
  const std::string nome = objeto.Texto("tipo").value_or("");
  const auto tipo = std::find(std::begin(kTiposDeExpectativa), std::end(kTiposDeExpectativa), nome);
  if (tipo == std::end(kTiposDeExpectativa))
    throw Defeito{objeto.Abaixo("tipo"), "falta, ou n\u00e3o \u00e9 display, serial, chamadas nem semDesvios"};
  Expectativa espera;
  espera.tipo = static_cast<TipoDeExpectativa>(tipo - std::begin(kTiposDeExpectativa));
  espera.nome = objeto.Texto("nome").value_or("");
  if (const auto terminal = Terminal(objeto)) espera.terminal = static_cast<int>(*terminal);
  switch (espera.tipo) {
    case TipoDeExpectativa::kDisplay:
      espera.linha = static_cast<int>(objeto.Inteiro("linha", 1, 2).value_or(1));
      espera.texto = objeto.Texto("texto");
      espera.padrao = LePadrao(objeto, "padrao");
      // Refuses both and neither. NomeDaExpectativa and ExecucaoDoRoteiro::Confere rely on it, as
      // they use the pattern without a test whenever there is no text.
      if (espera.texto.has_value() == espera.padrao.has_value())
        throw Defeito{objeto.Onde(), "diga \u201ctexto\u201d ou \u201cpadrao\u201d, um dos dois"};
      break;
    case TipoDeExpectativa::kSerial: {
      const std::string porta = objeto.Texto("porta").value_or("S");
      if (porta != "S" && porta != "R") throw Defeito{objeto.Abaixo("porta"), "deveria ser \"S\" (serial 1) ou \"R\" (serial 2)"};
      espera.porta = porta[0];
      // Bytes returns an empty string for an absent field, so without this a forgotten "bytes"
      // would quietly expect an empty port. Expecting that takes an explicit empty list or text.
      objeto.Obrigatorio("bytes");
      espera.bytes = Bytes(objeto, "bytes");
      break;
    }
    case TipoDeExpectativa::kChamadas:
      // Keeps function 0, the mark of an absent field, from reaching the expectation.
      objeto.Obrigatorio("funcao");
      espera.funcao = NumeroDaFuncaoDoCampo(objeto, "funcao");
      objeto.Obrigatorio("vezes");
      // Zero is allowed, unlike in a rule's "vezes", to expect that the function is not called at
      // all.
      espera.vezes = static_cast<int>(*objeto.Inteiro("vezes", 0, 1'000'000'000));
      break;
    case TipoDeExpectativa::kSemDesvios:
      if (const Json* permitidas = objeto.Campo("permite")) {
        const std::string onde = objeto.Abaixo("permite");
        for (std::size_t i = 0; i < Lista(*permitidas, onde).size(); ++i) {
          // Wraps the bare name in a one-field object so the usual function lookup can read it.
          // The local must outlive `item`, which keeps only a reference to it.
          const Json funcao = Json::object({{"funcao", (*permitidas)[i]}});
          Objeto item(funcao, Item(onde, i));
          espera.permitidas.push_back(NumeroDaFuncaoDoCampo(item, "funcao"));
        }
      }
      break;
  }
  objeto.Confere();
  return espera;
}

Roteiro LeRaiz(Objeto raiz) {
  // Checked before anything else, so a script of another version gets this message rather than a
  // complaint about some field it uses.
  const Json& versao = raiz.Obrigatorio("versao");
  if (!InteiroEntre(versao, kVersao, kVersao))
    throw Defeito{"versao", "esta biblioteca l\u00ea roteiros da vers\u00e3o " + std::to_string(kVersao) +
                                ", n\u00e3o da vers\u00e3o " + versao.dump()};
  Roteiro roteiro;
  roteiro.nome = raiz.Texto("nome").value_or("");
  if (const Json* regras = raiz.Campo("regras"))
    for (std::size_t i = 0; i < Lista(*regras, "regras").size(); ++i)
      roteiro.regras.push_back(LeRegra(Objeto((*regras)[i], Item("regras", i)), i));
  if (const Json* espera = raiz.Campo("espera"))
    for (std::size_t i = 0; i < Lista(*espera, "espera").size(); ++i)
      roteiro.expectativas.push_back(LeExpectativa(Objeto((*espera)[i], Item("espera", i))));
  raiz.Confere();
  return roteiro;
}

// Where the token that ends at `indice` begins: a string at its opening
// quote, a word or a number at its first character.
std::size_t InicioDoSimbolo(std::string_view texto, std::size_t indice) {
  if (indice >= texto.size()) return indice;
  const auto palavra = [&](std::size_t i) {
    const char c = texto[i];
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
  };
  if (texto[indice] == '"') {
    for (std::size_t i = indice; i > 0; --i)
      if (texto[i - 1] == '"' && (i < 2 || texto[i - 2] != '\\')) return i - 1;
    return indice;
  }
  std::size_t inicio = indice;
  while (palavra(indice) && inicio > 0 && palavra(inicio - 1)) --inicio;
  return inicio;
}

// The line and column (from 1) of the token where the JSON library stopped:
// `posicao` is its last character, counted from 1 (the text's size plus one
// at its end).
std::pair<std::size_t, std::size_t> LinhaEColuna(std::string_view texto, std::size_t posicao) {
  // Turns the count from 1 into an index, held within the text; a position of 0 is taken as the
  // first character.
  const std::size_t indice = InicioDoSimbolo(texto, std::min(posicao > 0 ? posicao - 1 : 0, texto.size()));
  const std::string_view antes = texto.substr(0, indice);
  const std::size_t linha = static_cast<std::size_t>(std::count(antes.begin(), antes.end(), '\n')) + 1;
  const std::size_t quebra = antes.rfind('\n');
  return {linha, indice - (quebra == std::string_view::npos ? 0 : quebra + 1) + 1};
}

}  // namespace

// A line above 0 marks an error in the JSON itself, where lines count from 1. Otherwise the path
// leads the message, or the message stands alone for a fault at the root.
std::string TextoDoErro(const ErroDoRoteiro& erro) {
  if (erro.linha > 0)
    return "linha " + std::to_string(erro.linha) + ", coluna " + std::to_string(erro.coluna) + ": " + erro.mensagem;
  return (erro.onde.empty() ? std::string() : erro.onde + ": ") + erro.mensagem;
}

std::variant<Roteiro, ErroDoRoteiro> LeRoteiro(std::string_view texto) {
  auto lido = LeJson(texto);
  if (const auto* falha = std::get_if<FalhaDoJson>(&lido)) {
    // The text is well-formed here, so the field's path says more than a line and column; zeros
    // make TextoDoErro use the path.
    if (falha->tipo == FalhaDoJson::Tipo::kNumeroGrande)
      return ErroDoRoteiro{0, 0, falha->campo, "\u00e9 um n\u00famero grande demais"};
    const auto [linha, coluna] = LinhaEColuna(texto, falha->posicao);
    if (falha->tipo == FalhaDoJson::Tipo::kFundoDemais)
      return ErroDoRoteiro{linha, coluna, {},
                           "listas e objetos uns dentro dos outros em mais de " + std::to_string(kProfundidadeMaxima) +
                               " n\u00edveis"};
    // LeJson gives the size plus one when the text runs out, which sets a truncated script apart
    // from an unexpected character.
    const bool acabou = falha->posicao > texto.size();
    return ErroDoRoteiro{linha, coluna, {},
                         acabou ? "o texto acaba antes do fim do JSON" : "JSON malformado: n\u00e3o se esperava o que vem aqui"};
  }
  const Json& json = std::get<Json>(lido);
  try {
    // Objeto keeps references into `lido`, which lives until this function returns; the Roteiro is
    // built and returned by value. Only Defeito is caught, so something like a failed allocation
    // goes on to the caller.
    return LeRaiz(Objeto(json, ""));
  } catch (const Defeito& defeito) {
    return ErroDoRoteiro{0, 0, defeito.onde, defeito.mensagem};
  }
}

}  // namespace kova::roteiro
