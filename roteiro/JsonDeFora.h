// JSON that comes from outside the library (a script's file, a request's
// body): read in time linear in its size, refusing what the program could
// not hold safely: lists and objects nested deeper than kProfundidadeMaxima
// (refused while reading, before that much is built), and numbers too large
// for a double. Plain C++ with no Windows calls, shared by the scripts'
// reader and the control API.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kova::roteiro {

// The deepest nesting of lists and objects read: well below what any
// thread's stack holds for the code that walks the values afterwards.
inline constexpr int kProfundidadeMaxima = 64;

struct FalhaDoJson {
  enum class Tipo { kSintaxe, kFundoDemais, kNumeroGrande };
  Tipo tipo = Tipo::kSintaxe;
  // Where it stopped, counted from 1 (the text's size plus one at its end):
  // for kFundoDemais the '[' or '{' one level too deep.
  std::size_t posicao = 0;
  // The field being read when it stopped, as the scripts' messages name
  // fields ("regras[0].quando.terminal"); empty at the top.
  std::string campo;
};

std::variant<nlohmann::json, FalhaDoJson> LeJson(std::string_view texto);

// The value as an integer from `menor` to `maior`; nothing when it is no
// integer or lies outside (a large unsigned value is never wrapped).
std::optional<long long> InteiroEntre(const nlohmann::json& valor, long long menor, long long maior);

}  // namespace kova::roteiro
