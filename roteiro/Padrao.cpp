// A script's pattern: read into postfix form with an explicit stack of
// operators, its counted repeats written out, built into a program of byte
// classes and branches (one instruction per piece, with the branches left
// open until the next piece is known), and run over the text as a set of
// program positions that advances one byte at a time. No step recurses:
// every nesting lives in a vector, and a position is in the set at most
// once, so a byte costs at most the program's size.
#include "Padrao.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace kova::roteiro {
namespace {

using Classe = std::bitset<256>;

// Why a pattern is refused (Portuguese, UTF-8).
struct Recusa {
  std::string motivo;
};

// What, and where in the pattern, for the operator: characters counted
// from 1. Built piece by piece: gcc 12 warns falsely (-Wrestrict) on a
// literal added to a temporary string in the 32-bit build.
std::string No(std::string_view oque, std::size_t posicao) {
  std::string texto(oque);
  texto.append(" no caractere ").append(std::to_string(posicao + 1));
  return texto;
}

Recusa GrandeDemais() {
  return {std::string("fica grande demais com as repeti\u00e7\u00f5es escritas por extenso (mais de ")
              .append(std::to_string(Padrao::kInstrucoesMaximas))
              .append(" passos)")};
}

// The pieces of the postfix form.
enum class Simbolo : unsigned char {
  kClasse,     // a byte of a class
  kVazio,      // nothing: an empty group or alternative
  kConcatena,  // the two operands before, one after the other
  kAlterna,    // either of the two operands before
  kRepete,     // the operand before, minimo to maximo times
  kEstrela,    // ... any number of times (from the writing out of kRepete)
  kMais,       // ... once or more
  kOpcional,   // ... once or not at all
};
constexpr int kSemLimite = -1;

struct Item {
  Simbolo simbolo;
  int classe = -1;
  int minimo = 0;
  int maximo = 0;  // kSemLimite: no upper bound
};

Classe Um(unsigned char byte) {
  Classe classe;
  classe.set(byte);
  return classe;
}

Classe Intervalo(unsigned de, unsigned ate) {
  Classe classe;
  for (unsigned byte = de; byte <= ate; ++byte) classe.set(byte);
  return classe;
}

Classe Digitos() { return Intervalo('0', '9'); }
Classe Palavra() { return Intervalo('a', 'z') | Intervalo('A', 'Z') | Digitos() | Um('_'); }
Classe Espacos() { return Um(' ') | Intervalo('\t', '\r'); }  // tab, LF, VT, FF, CR
// "." is any byte but a line's end, as in ECMAScript.
Classe Ponto() { return ~(Um('\n') | Um('\r')); }

bool LetraOuAlgarismo(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

int Hexadecimal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One character of a pattern or of a class: a byte, or a set of them (\d,
// \w, \s and their opposites), which cannot end a range.
struct Atomo {
  Classe classe;
  int byte = -1;  // -1: a set
};

Atomo DeUmByte(char c) { return {Um(static_cast<unsigned char>(c)), static_cast<unsigned char>(c)}; }

}  // namespace

// The compiling of one pattern, step by step into a Padrao's program (its
// friend, for that).
class Compilacao {
 public:
  explicit Compilacao(std::string_view texto) : texto_(texto) { padrao_.texto_ = std::string(texto); }

  Padrao Faz() && {
    Constroi(Expande(Posfixa()));
    return std::move(padrao_);
  }

 private:
  using Operacao = Padrao::Operacao;
  struct Fragmento {
    int inicio;
    std::vector<int> pontas;
  };

  bool Fim() const { return i_ >= texto_.size(); }
  bool Segue(char c) const { return !Fim() && texto_[i_] == c; }

  int NovaClasse(const Classe& classe) {
    padrao_.classes_.push_back(classe);
    return static_cast<int>(padrao_.classes_.size() - 1);
  }

  // After a backslash at `barra`.
  Atomo LeEscape(std::size_t barra, bool naClasse) {
    if (Fim()) throw Recusa{"\\ no fim do padr\u00e3o, sem o que escapa"};
    const char c = texto_[i_++];
    switch (c) {
      case 'd': return {Digitos()};
      case 'D': return {~Digitos()};
      case 'w': return {Palavra()};
      case 'W': return {~Palavra()};
      case 's': return {Espacos()};
      case 'S': return {~Espacos()};
      case 'n': return DeUmByte('\n');
      case 'r': return DeUmByte('\r');
      case 't': return DeUmByte('\t');
      case 'f': return DeUmByte('\f');
      case 'v': return DeUmByte('\v');
      case '0':
        if (!Fim() && texto_[i_] >= '0' && texto_[i_] <= '9')
          throw Recusa{No("\\0 seguido de algarismo", barra) + ": n\u00fameros octais n\u00e3o se aceitam"};
        return DeUmByte('\0');
      case 'x': {
        const int alto = Fim() ? -1 : Hexadecimal(texto_[i_]);
        const int baixo = i_ + 1 >= texto_.size() ? -1 : Hexadecimal(texto_[i_ + 1]);
        if (alto < 0 || baixo < 0) throw Recusa{No("\\x", barra) + " sem dois algarismos hexadecimais depois"};
        i_ += 2;
        return DeUmByte(static_cast<char>(alto * 16 + baixo));
      }
      case 'b':
        if (naClasse) return DeUmByte('\b');
        throw Recusa{No("\\b", barra) + ": fronteiras de palavra n\u00e3o se aceitam"};
      default:
        if (c >= '1' && c <= '9')
          throw Recusa{No(std::string("\\") + c, barra) + ": refer\u00eancias a um grupo n\u00e3o se aceitam"};
        if (LetraOuAlgarismo(c)) throw Recusa{No(std::string("\\") + c, barra) + " n\u00e3o \u00e9 um escape aceito"};
        return DeUmByte(c);  // an escaped sign stands for itself
    }
  }

  // A class, after its "[" at `abre`.
  Classe LeClasse(std::size_t abre) {
    const bool negada = Segue('^');
    if (negada) ++i_;
    Classe classe;
    const auto atomo = [&] {
      const std::size_t aqui = i_;
      const char c = texto_[i_++];
      if (c == '[' && (Segue(':') || Segue('=') || Segue('.')))
        throw Recusa{No(std::string("[") + texto_[i_], aqui) + ": classes POSIX n\u00e3o se aceitam"};
      return c == '\\' ? LeEscape(aqui, true) : DeUmByte(c);
    };
    // "]" first closes the class at once, as in ECMAScript: "[]" matches
    // no byte, "[^]" any.
    while (!Segue(']')) {
      if (Fim()) throw Recusa{No("falta o ] que fecha a classe aberta", abre)};
      const Atomo de = atomo();
      if (Segue('-') && i_ + 1 < texto_.size() && texto_[i_ + 1] != ']') {
        const std::size_t traco = i_++;
        const Atomo ate = atomo();
        if (de.byte < 0 || ate.byte < 0)
          throw Recusa{No("intervalo com \\d, \\w ou \\s", traco) + " (escreva \\- para o pr\u00f3prio tra\u00e7o)"};
        if (de.byte > ate.byte) throw Recusa{No("intervalo invertido", traco)};
        classe |= Intervalo(static_cast<unsigned>(de.byte), static_cast<unsigned>(ate.byte));
      } else {
        classe |= de.classe;
      }
    }
    ++i_;
    return negada ? ~classe : classe;
  }

  // A count of a repeat, up to its limit.
  std::optional<int> LeNumero(std::size_t chave) {
    if (Fim() || texto_[i_] < '0' || texto_[i_] > '9') return std::nullopt;
    int numero = 0;
    while (!Fim() && texto_[i_] >= '0' && texto_[i_] <= '9') {
      numero = numero * 10 + (texto_[i_++] - '0');
      if (numero > Padrao::kRepeticoesMaximas)
        throw Recusa{No(std::string("repeti\u00e7\u00e3o de mais de ").append(std::to_string(Padrao::kRepeticoesMaximas)).append(" vezes"),
                        chave)};
    }
    return numero;
  }

  // The quantifier `c` at `aqui` (read up to it).
  Item LeQuantificador(char c, std::size_t aqui) {
    switch (c) {
      case '*': return {Simbolo::kRepete, -1, 0, kSemLimite};
      case '+': return {Simbolo::kRepete, -1, 1, kSemLimite};
      case '?': return {Simbolo::kRepete, -1, 0, 1};
      default: break;
    }
    const Recusa invalida{No("{", aqui) + " sem uma repeti\u00e7\u00e3o {n}, {n,} ou {n,m} (\\{ para a pr\u00f3pria chave)"};
    const auto minimo = LeNumero(aqui);
    if (!minimo) throw invalida;
    int maximo = *minimo;
    if (Segue(',')) {
      ++i_;
      const auto lido = LeNumero(aqui);
      maximo = lido ? *lido : kSemLimite;
    }
    if (!Segue('}')) throw invalida;
    ++i_;
    if (maximo != kSemLimite && maximo < *minimo) throw Recusa{No("{n,m} com m menor que n", aqui)};
    return {Simbolo::kRepete, -1, *minimo, maximo};
  }

  // The pattern in postfix form, each concatenation written as an operator.
  std::vector<Item> Posfixa() {
    // The whole text is matched, so "^" at the start and "$" at the end
    // say nothing more.
    if (Segue('^')) ++i_;
    while (!Fim()) {
      const std::size_t aqui = i_;
      const char c = texto_[i_++];
      switch (c) {
        case '(': AbreGrupo(aqui); break;
        case ')': FechaGrupo(aqui); break;
        case '|':
          FechaOperando();
          Despeja(true);
          abertos_.push_back({'|', aqui});
          operando_ = quantificado_ = false;
          break;
        case '*':
        case '+':
        case '?':
        case '{': Quantifica(c, aqui); break;
        case '$':
          if (Fim()) break;
          [[fallthrough]];
        case '^':
          throw Recusa{No(std::string(1, c), aqui) + ": ^ vale s\u00f3 no come\u00e7o do padr\u00e3o, $ s\u00f3 no fim"};
        default: {
          const Classe classe = c == '[' ? LeClasse(aqui) : c == '.' ? Ponto()
                              : c == '\\' ? LeEscape(aqui, false).classe : Um(static_cast<unsigned char>(c));
          AntesDeOperando();
          saida_.push_back({Simbolo::kClasse, NovaClasse(classe)});
          operando_ = true;
          quantificado_ = false;
        }
      }
    }
    FechaOperando();
    Despeja(true);
    if (!abertos_.empty()) throw Recusa{No("falta o ) que fecha o grupo aberto", abertos_.back().onde)};
    return std::move(saida_);
  }

  // Operators of lower precedence than the stack's top wait: pops those
  // that bind tighter (concatenations, and alternations too when
  // `alternacoes`) down to the nearest open group.
  void Despeja(bool alternacoes) {
    while (!abertos_.empty() && (abertos_.back().tipo == '.' || (alternacoes && abertos_.back().tipo == '|'))) {
      saida_.push_back({abertos_.back().tipo == '.' ? Simbolo::kConcatena : Simbolo::kAlterna});
      abertos_.pop_back();
    }
  }
  // An operand follows the one read last: a concatenation between them.
  void AntesDeOperando() {
    if (!operando_) return;
    Despeja(false);
    abertos_.push_back({'.', i_});
  }
  // An operand ends here: nothing, when none was read.
  void FechaOperando() {
    if (!operando_) saida_.push_back({Simbolo::kVazio});
  }

  // After "(" at `aqui`.
  void AbreGrupo(std::size_t aqui) {
    if (Segue('?')) {
      if (i_ + 1 >= texto_.size() || texto_[i_ + 1] != ':')
        throw Recusa{No("(?", aqui) + ": s\u00f3 o grupo (?:\u2026) se aceita"};
      i_ += 2;
    }
    AntesDeOperando();
    abertos_.push_back({'(', aqui});
    operando_ = quantificado_ = false;
  }

  // After ")" at `aqui`.
  void FechaGrupo(std::size_t aqui) {
    FechaOperando();
    Despeja(true);
    if (abertos_.empty()) throw Recusa{No(")", aqui) + " sem o ( que o abre"};
    abertos_.pop_back();
    operando_ = true;
    quantificado_ = false;
  }

  // After the quantifier `c` at `aqui`.
  void Quantifica(char c, std::size_t aqui) {
    if (!operando_) throw Recusa{No(std::string("nada a repetir antes de ") + c, aqui)};
    if (quantificado_) throw Recusa{No("duas repeti\u00e7\u00f5es seguidas", aqui)};
    saida_.push_back(LeQuantificador(c, aqui));
    if (Segue('?')) ++i_;  // a lazy repeat: the same texts match the whole
    quantificado_ = true;
  }

  // The counted repeats written out: x{2,4} as x x x? x?, x{2,} as x x+.
  std::vector<Item> Expande(const std::vector<Item>& posfixa) {
    // Every piece makes an instruction at least every second symbol.
    constexpr std::size_t kSimbolosMaximos = 2 * Padrao::kInstrucoesMaximas + 2;
    std::vector<Item> saida;
    std::vector<std::size_t> inicios;  // where each operand on the stack begins in `saida`
    for (const Item& item : posfixa) {
      switch (item.simbolo) {
        case Simbolo::kConcatena:
        case Simbolo::kAlterna:
          inicios.pop_back();  // the pair begins where its first operand does
          saida.push_back(item);
          break;
        case Simbolo::kRepete: {
          const std::size_t inicio = inicios.back();
          const std::vector<Item> operando(saida.begin() + static_cast<std::ptrdiff_t>(inicio), saida.end());
          saida.resize(inicio);
          int partes = 0;
          const auto parte = [&](std::optional<Simbolo> repeticao) {
            if (saida.size() + operando.size() + 2 > kSimbolosMaximos) throw GrandeDemais();
            saida.insert(saida.end(), operando.begin(), operando.end());
            if (repeticao) saida.push_back({*repeticao});
            if (partes++ > 0) saida.push_back({Simbolo::kConcatena});
          };
          const bool semLimite = item.maximo == kSemLimite;
          for (int k = semLimite && item.minimo > 0 ? 1 : 0; k < item.minimo; ++k) parte(std::nullopt);
          if (semLimite) parte(item.minimo > 0 ? Simbolo::kMais : Simbolo::kEstrela);
          for (int k = item.minimo; !semLimite && k < item.maximo; ++k) parte(Simbolo::kOpcional);
          if (partes == 0) saida.push_back({Simbolo::kVazio});
          break;
        }
        default:
          inicios.push_back(saida.size());
          saida.push_back(item);
      }
    }
    return saida;
  }

  // The program: each piece a fragment with the branches it leaves open
  // (instruction * 2, + 1 for its second branch), tied to what follows.
  void Constroi(const std::vector<Item>& posfixa) {
    for (const Item& item : posfixa) Poe(item);
    const Fragmento inteiro = Tira();
    Liga(inteiro.pontas, Nova(Operacao::kCasa, -1, -1));
    padrao_.inicio_ = inteiro.inicio;
  }

  // One piece made into a fragment, from the fragments of its operands.
  void Poe(const Item& item) {
    switch (item.simbolo) {
      case Simbolo::kClasse:
      case Simbolo::kVazio: {
        const int pc = Nova(item.simbolo == Simbolo::kClasse ? Operacao::kByte : Operacao::kSalta, -1, item.classe);
        fragmentos_.push_back({pc, {2 * pc}});
        break;
      }
      case Simbolo::kConcatena: {
        Fragmento depois = Tira();
        Fragmento antes = Tira();
        Liga(antes.pontas, depois.inicio);
        fragmentos_.push_back({antes.inicio, std::move(depois.pontas)});
        break;
      }
      case Simbolo::kAlterna: {
        Fragmento segundo = Tira();
        Fragmento primeiro = Tira();
        const int pc = Nova(Operacao::kDivide, primeiro.inicio, -1);
        padrao_.programa_[static_cast<std::size_t>(pc)].y = segundo.inicio;
        primeiro.pontas.insert(primeiro.pontas.end(), segundo.pontas.begin(), segundo.pontas.end());
        fragmentos_.push_back({pc, std::move(primeiro.pontas)});
        break;
      }
      case Simbolo::kOpcional: {
        Fragmento corpo = Tira();
        const int pc = Nova(Operacao::kDivide, corpo.inicio, -1);
        corpo.pontas.push_back(2 * pc + 1);
        fragmentos_.push_back({pc, std::move(corpo.pontas)});
        break;
      }
      case Simbolo::kEstrela:
      case Simbolo::kMais: {
        Fragmento corpo = Tira();
        const int pc = Nova(Operacao::kDivide, corpo.inicio, -1);
        Liga(corpo.pontas, pc);
        fragmentos_.push_back({item.simbolo == Simbolo::kEstrela ? pc : corpo.inicio, {2 * pc + 1}});
        break;
      }
      case Simbolo::kRepete: break;  // written out by Expande
    }
  }

  int Nova(Operacao operacao, int x, int classe) {
    auto& programa = padrao_.programa_;
    if (programa.size() >= Padrao::kInstrucoesMaximas) throw GrandeDemais();
    programa.push_back({operacao, x, -1, classe});
    return static_cast<int>(programa.size() - 1);
  }
  void Liga(const std::vector<int>& pontas, int destino) {
    auto& programa = padrao_.programa_;
    for (const int ponta : pontas) (ponta % 2 == 0 ? programa[ponta / 2].x : programa[ponta / 2].y) = destino;
  }
  Fragmento Tira() {
    Fragmento topo = std::move(fragmentos_.back());
    fragmentos_.pop_back();
    return topo;
  }

  std::string_view texto_;
  std::size_t i_ = 0;
  // The postfix form as it is read: what is written out, the groups and
  // operators still open, and whether what was read last ends an operand
  // (and whether it was a quantifier).
  struct Aberto {
    char tipo;  // '(' a group, '|' an alternation, '.' a concatenation
    std::size_t onde;
  };
  std::vector<Item> saida_;
  std::vector<Aberto> abertos_;
  bool operando_ = false;
  bool quantificado_ = false;
  // The program's fragments still to be tied into a bigger one.
  std::vector<Fragmento> fragmentos_;
  Padrao padrao_;
};

std::optional<Padrao> Padrao::Compila(std::string_view texto, std::string* erro) {
  try {
    if (texto.size() > kTamanhoMaximo)
      throw Recusa{std::string("tem ")
                       .append(std::to_string(texto.size()))
                       .append(" caracteres, mais que os ")
                       .append(std::to_string(kTamanhoMaximo))
                       .append(" aceitos")};
    return Compilacao(texto).Faz();
  } catch (const Recusa& recusa) {
    if (erro != nullptr) *erro = recusa.motivo;
    return std::nullopt;
  }
}

bool Padrao::Casa(std::string_view texto) const {
  // The positions the text read so far can stand at, each once (`marca`
  // holds the number of the byte that put it in the set), the next byte's,
  // and the branches still to follow: each position followed pushes two at
  // most. On the stack for a small program, so that a short text costs no
  // allocation.
  const std::size_t tamanho = programa_.size();
  const std::size_t precisa = 5 * tamanho + 1;
  std::array<std::uint32_t, 1024> local;
  std::vector<std::uint32_t> grande;
  if (precisa > local.size()) grande.resize(precisa);
  std::uint32_t* const area = grande.empty() ? local.data() : grande.data();
  std::uint32_t* atual = area;
  std::uint32_t* proxima = area + tamanho;
  std::uint32_t* const pilha = area + 2 * tamanho;
  std::uint32_t* const marca = area + 4 * tamanho + 1;
  std::fill_n(marca, tamanho, 0);
  std::size_t quantasAtual = 0;
  std::size_t quantasProxima = 0;
  std::uint32_t geracao = 1;
  // The position and every one its branches reach without a byte.
  const auto poe = [&](std::uint32_t* conjunto, std::size_t& quantas, int inicio) {
    std::size_t topo = 0;
    pilha[topo++] = static_cast<std::uint32_t>(inicio);
    while (topo > 0) {
      const std::uint32_t pc = pilha[--topo];
      if (marca[pc] == geracao) continue;
      marca[pc] = geracao;
      const Instrucao& instrucao = programa_[pc];
      switch (instrucao.operacao) {
        case Operacao::kDivide:
          pilha[topo++] = static_cast<std::uint32_t>(instrucao.y);
          [[fallthrough]];
        case Operacao::kSalta: pilha[topo++] = static_cast<std::uint32_t>(instrucao.x); break;
        case Operacao::kByte:
        case Operacao::kCasa: conjunto[quantas++] = pc; break;
      }
    }
  };
  poe(atual, quantasAtual, inicio_);
  for (const char caractere : texto) {
    const auto byte = static_cast<unsigned char>(caractere);
    if (++geracao == 0) {  // after four thousand million bytes
      std::fill_n(marca, tamanho, 0);
      geracao = 1;
    }
    quantasProxima = 0;
    for (std::size_t i = 0; i < quantasAtual; ++i) {
      const Instrucao& instrucao = programa_[atual[i]];
      if (instrucao.operacao == Operacao::kByte && classes_[static_cast<std::size_t>(instrucao.classe)].test(byte))
        poe(proxima, quantasProxima, instrucao.x);
    }
    std::swap(atual, proxima);
    quantasAtual = quantasProxima;
    if (quantasAtual == 0) return false;
  }
  for (std::size_t i = 0; i < quantasAtual; ++i)
    if (programa_[atual[i]].operacao == Operacao::kCasa) return true;
  return false;
}

}  // namespace kova::roteiro
