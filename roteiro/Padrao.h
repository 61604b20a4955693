// A script's pattern for a display text: a small language in the syntax of
// ECMAScript regular expressions (README.md says what it accepts), matched
// against the whole text.
//
// Built for patterns nobody checked: compiling and matching use no
// recursion, a pattern is at most kTamanhoMaximo bytes and its program at
// most kInstrucoesMaximas instructions, and a match takes time linear in
// the text (times the program's size), whatever the pattern. Texts and
// patterns are Windows-1252 bytes: one byte, one character.
//
// Plain C++ with no Windows calls. A compiled pattern is a value: copying
// it is safe, and Casa may run on several threads at once.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova::roteiro {

class Padrao {
 public:
  // The longest pattern accepted, in bytes.
  static constexpr std::size_t kTamanhoMaximo = 256;
  // The largest count of a repeat {n}, {n,}, {n,m}.
  static constexpr int kRepeticoesMaximas = 100;
  // The largest program, once repeats are written out: a match costs at
  // most this much work for each byte of the text.
  static constexpr std::size_t kInstrucoesMaximas = 1000;

  // The pattern compiled; none, with the reason in `erro` (Portuguese,
  // UTF-8), when it is not one this language accepts.
  static std::optional<Padrao> Compila(std::string_view texto, std::string* erro);

  // The whole text matches.
  bool Casa(std::string_view texto) const;

  // The pattern as written.
  const std::string& Texto() const { return texto_; }
  // The program's size, in instructions.
  std::size_t Tamanho() const { return programa_.size(); }

 private:
  enum class Operacao : unsigned char {
    kByte,    // consume a byte of `classe`, then go to `x`
    kDivide,  // go on at `x` and at `y`
    kSalta,   // go on at `x`
    kCasa,    // the whole text matched
  };
  struct Instrucao {
    Operacao operacao;
    int x = -1;
    int y = -1;
    int classe = -1;
  };
  friend class Compilacao;

  Padrao() = default;

  std::string texto_;
  std::vector<std::bitset<256>> classes_;
  std::vector<Instrucao> programa_;
  int inicio_ = 0;
};

}  // namespace kova::roteiro
