// The recording format (README.md says its lines and fields): what the
// recorder writes while a program talks to real terminals, what the virtual
// terminal's "Salvar…" writes, and what the replay reads back. A recording
// is Windows-1252 text, a header's line then one line a call or a run of
// idle reads (Series.h), its display texts escaped as TextoEscapado
// (Texto.h) writes them, hidden as Oculta (Oculta.h) hides them. Plain C++
// with no Windows calls.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Funcoes.h"

namespace kova::formato {

// A function's number (its place in device::kFuncoes counted from 1) from
// its name without the prefix; 0 for a name that is none of the eleven.
constexpr int NumeroDaFuncao(std::string_view nome) {
  for (std::size_t i = 0; i < device::kFuncoes.size(); ++i)
    if (device::NomeCurto(static_cast<int>(i + 1)) == nome) return static_cast<int>(i + 1);
  return 0;
}
inline constexpr int kEscreveDisplay = NumeroDaFuncao("EscreveDisplay");
inline constexpr int kLerBuffer = NumeroDaFuncao("LerBuffer");
inline constexpr int kEnviaSerial = NumeroDaFuncao("EnviaSerial");

inline constexpr std::string_view kNome = "KOVAGRAVA";
// The version written. Version 1 had no NULL for a display text; it is read
// as well.
inline constexpr int kVersao = 2;
inline constexpr int kPrimeiraVersao = 1;

struct Cabecalho {
  int versao = kVersao;
  std::string versaoGravador;    // of the program that wrote the file
  std::string data;              // when the recording began, "2026-12-16 18:40:00"
  std::string biblioteca;        // the path of the library that answered the calls
  std::string versaoBiblioteca;  // its file version ("2.10.0.0"); empty when it has none
  std::string programa;          // the file name of the program that made the calls
  bool oculta = false;           // terminals' bytes and display texts hidden (see above)

  bool operator==(const Cabecalho&) const = default;
};

// A call's integer arguments, three at most, held in place: a call's line
// is made and read with no allocation for them.
class Argumentos {
 public:
  static constexpr std::size_t kMaximo = 3;
  Argumentos() = default;
  Argumentos(std::initializer_list<int> valores) { assign(valores.begin(), valores.end()); }
  template <typename It>
  void assign(It inicio, It fim) {
    tamanho_ = 0;
    for (; inicio != fim && tamanho_ < kMaximo; ++inicio) valores_[tamanho_++] = *inicio;
  }
  void push_back(int valor) {
    if (tamanho_ < kMaximo) valores_[tamanho_++] = valor;
  }
  void clear() { tamanho_ = 0; }
  std::size_t size() const { return tamanho_; }
  bool empty() const { return tamanho_ == 0; }
  int& operator[](std::size_t i) { return valores_[i]; }
  int operator[](std::size_t i) const { return valores_[i]; }
  const int* data() const { return valores_.data(); }
  const int* begin() const { return valores_.data(); }
  const int* end() const { return valores_.data() + tamanho_; }
  bool operator==(const Argumentos& outros) const {
    return std::equal(begin(), end(), outros.begin(), outros.end());
  }

 private:
  std::array<int, kMaximo> valores_{};
  std::size_t tamanho_ = 0;
};

// One line of calls: one call, or a run of reads that found nothing. Not
// the virtual terminal's journal entry, which cuts long texts short and
// knows no runs: a recording keeps every text whole.
struct Registro {
  double milissegundos = 0;     // since load; the first call's, for a run
  std::uint32_t thread = 0;
  int funcao = 0;               // 1 to 11, in the order of device::kFuncoes
  Argumentos argumentos;        // integer arguments in call order; EnviaSerial:
                                // terminal, byte (0..255), port letter (0..255)
  bool temTexto = false;        // EscreveDisplay
  std::string texto;            // its text, Windows-1252 bytes, whole
  bool textoNulo = false;       // it was given no text at all (a null pointer); `texto` is then empty
  int resultado = 0;
  std::uint64_t repeticoes = 1;  // > 1: the same call, repeated in a run of idle polling
  double duracao = 0;            // of a run: ms from its first call to its last

  bool operator==(const Registro&) const = default;
};

struct Gravacao {
  Cabecalho cabecalho;
  std::vector<Registro> registros;
};

// The header's line and one call's line, without the line end; the call's
// line appended to `texto`.
std::string LinhaDoCabecalho(const Cabecalho& cabecalho);
std::string LinhaDoRegistro(const Registro& registro);
void AcrescentaLinha(const Registro& registro, std::string& texto);
// Appends each call's line, ended by CR LF, to `texto`.
void AcrescentaLinhas(std::span<const Registro> registros, std::string& texto);

// Why a text is not a recording this program can read: the line (counted
// from 1) and what is wrong there, in Portuguese, for the operator. The
// message is UTF-8 (pieces of the file quoted in it converted from
// Windows-1252).
struct ErroDeLeitura {
  std::size_t linha = 0;
  std::string mensagem;
};

// Reads a whole recording. An older or newer format version, a cut or
// damaged line, a field that is not what it should be: an ErroDeLeitura,
// never a recording read wrong.
std::variant<Gravacao, ErroDeLeitura> LeGravacao(std::string_view texto);

// Reads a recording as its text comes, piece by piece in any sizes, handing
// the header and each call on as its line is read: a long recording never
// has to be whole in memory, as text or as calls. What it accepts and
// refuses is what LeGravacao accepts and refuses.
class LeitorDeGravacao {
 public:
  // Where the lines go; the call handed on is the reader's own, made anew
  // for the next line.
  class Destino {
   public:
    virtual void Cabecalho(const formato::Cabecalho& cabecalho) = 0;
    virtual void Registro(const formato::Registro& registro) = 0;

   protected:
    ~Destino() = default;
  };

  explicit LeitorDeGravacao(Destino& destino) : destino_(destino) {}

  // The next piece of the text. False once no more is wanted: the text
  // ended (a zero byte) or a line was refused.
  bool Acrescenta(std::string_view pedaco);
  // The text ended: nothing when it was a recording read whole, else why not.
  std::optional<ErroDeLeitura> Termina();

 private:
  void LeLinha(std::string_view linha);

  Destino& destino_;
  std::string resto_;  // a line begun in an earlier piece
  std::size_t numero_ = 0;
  int versao_ = 0;     // 0 before the header
  bool acabou_ = false;
  std::optional<ErroDeLeitura> erro_;
  std::vector<std::string_view> campos_;
  formato::Registro registro_;
};

}  // namespace kova::formato
