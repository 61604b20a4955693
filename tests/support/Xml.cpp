// Reading XML for tests: a recursive descent over the one document.
#include "Xml.h"

#include <cctype>

#include "Unicode1252.h"

namespace teste {
namespace {

// Thrown from any depth of the recursion, so the parsing methods need no error returns; LeXml
// turns it into its result.
struct Falha {
  std::string motivo;
};

// Single-pass parser: Documento starts the descent and Elemento calls itself for each child. All
// methods share the position i_, and each goes on from where the previous one stopped.
class Leitor {
 public:
  explicit Leitor(std::string_view texto) : texto_(texto) {}

  ElementoXml Documento() {
    if (texto_.substr(0, 5) == "<?xml") {
      const std::size_t fim = texto_.find("?>");
      if (fim == std::string_view::npos) throw Falha{"declara\xC3\xA7\xC3\xA3o sem fim"};
      // Continues just past "?>": with <?xml version="1.0"?> the find gives 19, so reading resumes
      // at 21.
      i_ = fim + 2;
    }
    Brancos();
    ElementoXml raiz = Elemento();
    Brancos();
    if (i_ != texto_.size()) throw Falha{"texto depois do elemento raiz"};
    return raiz;
  }

 private:
  // Gives '\0' at the end of the input, which matches no name character or delimiter, so callers
  // can look ahead without a bounds check.
  char Atual() const { return i_ < texto_.size() ? texto_[i_] : '\0'; }
  void Brancos() {
    while (i_ < texto_.size() && std::isspace(static_cast<unsigned char>(texto_[i_]))) ++i_;
  }
  void Espera(char caractere) {
    if (Atual() != caractere) throw Falha{std::string("esperava ") + caractere + " na posi\xC3\xA7\xC3\xA3o " + std::to_string(i_)};
    ++i_;
  }
  std::string Nome() {
    const std::size_t inicio = i_;
    while (std::isalnum(static_cast<unsigned char>(Atual())) || Atual() == '_' || Atual() == '-' || Atual() == ':' ||
           Atual() == '.')
      ++i_;
    if (i_ == inicio) throw Falha{"nome esperado na posi\xC3\xA7\xC3\xA3o " + std::to_string(i_)};
    return std::string(texto_.substr(inicio, i_ - inicio));
  }
  // Character data up to `fim` ('<' for text, the quote for an attribute).
  std::string Dados(char fim) {
    std::string saida;
    // Stops on `fim` without consuming it, or at the end of the input; the caller must tell the
    // two apart.
    while (i_ < texto_.size() && texto_[i_] != fim) {
      const char caractere = texto_[i_];
      // In text the loop has already ended at '<' and a bare '>' is accepted, so this refuses only
      // attribute values.
      if (caractere == '<' || (fim != '<' && caractere == '>')) throw Falha{"< ou > sem escape"};
      if (static_cast<unsigned char>(caractere) < 0x20 && caractere != '\t' && caractere != '\n' && caractere != '\r')
        throw Falha{"caractere de controle que o XML 1.0 n\xC3\xA3o permite"};
      if (caractere != '&') {
        saida += caractere;
        ++i_;
        continue;
      }
      const std::size_t ponto = texto_.find(';', i_);
      if (ponto == std::string_view::npos) throw Falha{"& sem ;"};
      // With "&amp;" at 4, ponto is 8 and the entity is the 3 characters from 5. What it resolves
      // to is not scanned again, so "&amp;lt;" yields the text "&lt;".
      const std::string_view entidade = texto_.substr(i_ + 1, ponto - i_ - 1);
      if (entidade == "amp") saida += '&';
      else if (entidade == "lt") saida += '<';
      else if (entidade == "gt") saida += '>';
      else if (entidade == "quot") saida += '"';
      else if (entidade == "apos") saida += '\'';
      else if (entidade.size() > 1 && entidade[0] == '#') {
        // "#x41" leaves the digits "41" in base 16 and "#65" leaves "65" in base 10: both give 65,
        // an 'A'.
        const bool hexa = entidade[1] == 'x';
        const std::string digitos(entidade.substr(hexa ? 2 : 1));
        if (digitos.empty()) throw Falha{"refer\xC3\xAAncia vazia"};
        const unsigned long valor = std::stoul(digitos, nullptr, hexa ? 16 : 10);
        if (valor < 0x20 && valor != 9 && valor != 10 && valor != 13) throw Falha{"refer\xC3\xAAncia a um caractere proibido"};
        kova::formato::AcrescentaUtf8(static_cast<char32_t>(valor), saida);
      } else {
        throw Falha{"entidade desconhecida &" + std::string(entidade) + ";"};
      }
      i_ = ponto + 1;
    }
    return saida;
  }
  ElementoXml Elemento() {
    Espera('<');
    ElementoXml elemento;
    elemento.nome = Nome();
    for (;;) {
      Brancos();
      if (Atual() == '/' || Atual() == '>') break;
      const std::string atributo = Nome();
      Brancos();
      Espera('=');
      Brancos();
      const char aspas = Atual();
      if (aspas != '"' && aspas != '\'') throw Falha{"atributo sem aspas: " + atributo};
      ++i_;
      std::string valor = Dados(aspas);
      Espera(aspas);
      // emplace keeps the first value and reports false for a name already there.
      if (!elemento.atributos.emplace(atributo, std::move(valor)).second) throw Falha{"atributo repetido: " + atributo};
    }
    if (Atual() == '/') {
      ++i_;
      Espera('>');
      return elemento;
    }
    Espera('>');
    for (;;) {
      // Text around children is joined: <a>x<b/>y</a> gives texto "xy" and one child, without the
      // child's place in the text.
      elemento.texto += Dados('<');
      if (texto_.substr(i_, 2) == "</") break;
      if (i_ >= texto_.size()) throw Falha{"<" + elemento.nome + "> sem fim"};
      // Here i_ is on a '<' that opens no end tag. A comment or CDATA section also lands here and
      // is refused, as '!' starts no name.
      elemento.filhos.push_back(Elemento());
    }
    i_ += 2;
    if (Nome() != elemento.nome) throw Falha{"fim de elemento trocado em <" + elemento.nome + ">"};
    Brancos();
    Espera('>');
    return elemento;
  }

  std::string_view texto_;
  std::size_t i_ = 0;
};

}  // namespace

// `erro` is written only on a Falha and may be null. The reader only views `texto`, while the
// returned element owns its strings.
std::optional<ElementoXml> LeXml(std::string_view texto, std::string* erro) {
  try {
    return Leitor(texto).Documento();
  } catch (const Falha& falha) {
    if (erro != nullptr) *erro = falha.motivo;
    return std::nullopt;
  }
}

}  // namespace teste
