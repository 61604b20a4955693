// Reading JSON from outside: the JSON library's own reader building the
// values, watched event by event for the depth and the field it is in.
#include "JsonDeFora.h"

#include <limits>
#include <vector>

namespace kova::roteiro {
namespace {

using Json = nlohmann::json;

// The error the JSON library gives a number it cannot hold in a double.
constexpr int kErroNumeroGrande = 406;

// Forwards every event to the library's own builder, refusing a list or an
// object one level too deep, and keeps the field each value belongs to.
class Leitor {
 public:
  explicit Leitor(Json& raiz) : construtor_(raiz, false) {}

  bool null() { return Valor() && construtor_.null(); }
  bool boolean(bool valor) { return Valor() && construtor_.boolean(valor); }
  bool number_integer(Json::number_integer_t valor) { return Valor() && construtor_.number_integer(valor); }
  bool number_unsigned(Json::number_unsigned_t valor) { return Valor() && construtor_.number_unsigned(valor); }
  bool number_float(Json::number_float_t valor, const std::string& texto) {
    return Valor() && construtor_.number_float(valor, texto);
  }
  bool string(std::string& valor) { return Valor() && construtor_.string(valor); }
  bool binary(Json::binary_t& valor) { return Valor() && construtor_.binary(valor); }
  bool start_object(std::size_t tamanho) { return Abre(false) && construtor_.start_object(tamanho); }
  bool key(std::string& chave) {
    niveis_.back().chave = chave;
    return construtor_.key(chave);
  }
  bool end_object() {
    niveis_.pop_back();
    return construtor_.end_object();
  }
  bool start_array(std::size_t tamanho) { return Abre(true) && construtor_.start_array(tamanho); }
  bool end_array() {
    niveis_.pop_back();
    return construtor_.end_array();
  }
  bool parse_error(std::size_t posicao, const std::string&, const nlohmann::detail::exception& erro) {
    falha_ = FalhaDoJson{erro.id == kErroNumeroGrande ? FalhaDoJson::Tipo::kNumeroGrande : FalhaDoJson::Tipo::kSintaxe,
                         posicao, Campo()};
    return false;
  }

  // Why it stopped; nothing when it read the whole text.
  const std::optional<FalhaDoJson>& Falha() const { return falha_; }
  bool FundoDemais() const { return fundoDemais_; }

 private:
  struct Nivel {
    bool lista = false;
    std::size_t itens = 0;  // a list's values begun so far
    std::string chave;      // an object's field being read
  };

  // A value begins: in a list, it is the next item.
  bool Valor() {
    if (!niveis_.empty() && niveis_.back().lista) ++niveis_.back().itens;
    return true;
  }
  bool Abre(bool lista) {
    Valor();
    if (niveis_.size() >= static_cast<std::size_t>(kProfundidadeMaxima)) {
      fundoDemais_ = true;
      return false;
    }
    niveis_.push_back({lista, 0, {}});
    return true;
  }

  // The field being read: in the innermost list, the item after the last
  // begun (the value that could not be read); in the outer ones, the item
  // open.
  std::string Campo() const {
    std::string campo;
    for (std::size_t i = 0; i < niveis_.size(); ++i) {
      const Nivel& nivel = niveis_[i];
      if (nivel.lista) {
        const bool ultimo = i + 1 == niveis_.size();
        campo += '[';
        campo += std::to_string(ultimo ? nivel.itens : nivel.itens - 1);
        campo += ']';
      } else {
        if (!campo.empty()) campo += '.';
        campo += nivel.chave;
      }
    }
    return campo;
  }

  nlohmann::detail::json_sax_dom_parser<Json> construtor_;
  std::vector<Nivel> niveis_;
  std::optional<FalhaDoJson> falha_;
  bool fundoDemais_ = false;
};

// Where the text first opens a list or an object one level deeper than the
// limit, counted from 1; strings and their escapes skipped. Only asked once
// the reader refused it, so linear like the reading.
std::size_t PosicaoFundoDemais(std::string_view texto) {
  int profundidade = 0;
  bool emTexto = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (emTexto) {
      if (c == '\\') ++i;
      else if (c == '"') emTexto = false;
    } else if (c == '"') {
      emTexto = true;
    } else if (c == '[' || c == '{') {
      if (++profundidade > kProfundidadeMaxima) return i + 1;
    } else if (c == ']' || c == '}') {
      --profundidade;
    }
  }
  return texto.size() + 1;
}

}  // namespace

std::variant<Json, FalhaDoJson> LeJson(std::string_view texto) {
  Json json;
  Leitor leitor(json);
  if (Json::sax_parse(texto.begin(), texto.end(), &leitor)) return json;
  if (leitor.FundoDemais()) return FalhaDoJson{FalhaDoJson::Tipo::kFundoDemais, PosicaoFundoDemais(texto), {}};
  if (leitor.Falha()) return *leitor.Falha();
  return FalhaDoJson{FalhaDoJson::Tipo::kSintaxe, texto.size() + 1, {}};
}

std::optional<long long> InteiroEntre(const Json& valor, long long menor, long long maior) {
  if (!valor.is_number_integer()) return std::nullopt;
  if (valor.is_number_unsigned() &&
      valor.get<Json::number_unsigned_t>() > static_cast<Json::number_unsigned_t>(std::numeric_limits<long long>::max()))
    return std::nullopt;
  const long long inteiro = valor.get<long long>();
  if (inteiro < menor || inteiro > maior) return std::nullopt;
  return inteiro;
}

}  // namespace kova::roteiro
