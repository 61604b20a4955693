// A pattern for a display text, matched against the whole text.
//
// Stand-in until the pattern language lands: a pattern here is its literal
// text, and a text matches when it is that text exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kova::roteiro {

class Padrao {
 public:
  // The pattern compiled; none, with the reason in `erro` (Portuguese,
  // UTF-8), when it is not one this language accepts.
  static std::optional<Padrao> Compila(std::string_view texto, std::string* erro);

  // The whole text matches.
  bool Casa(std::string_view texto) const;

 private:
  explicit Padrao(std::string_view texto) : texto_(texto) {}

  std::string texto_;
};

}  // namespace kova::roteiro
