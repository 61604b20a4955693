// The recording's lines as the replay holds and reads them: kept compactly
// (a replay of a long recording holds less than twice its file), each read
// back as a Gravada with the fields of formato::Registro; the line number in
// the file, the terminal a call names, and what a read stands for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Gravacao.h"
#include "Rede.h"

namespace kova::gravadas {

inline std::size_t Linha(std::size_t registro) { return registro + 2; }  // the header is line 1

// One recorded line, its text a view into the lines that hold it: not a
// formato::Registro, whose text and arguments it would copy at every read.
struct Gravada {
  double milissegundos = 0;
  std::uint32_t thread = 0;
  int funcao = 0;
  formato::Argumentos argumentos;
  bool temTexto = false;
  bool textoNulo = false;
  std::string_view texto;
  int resultado = 0;
  std::uint64_t repeticoes = 1;
  double duracao = 0;
};

// The lines of one recording, in the file's order. They take what a
// LeitorDeGravacao reads, line by line, or a recording read whole; a
// recording of more than 65,536 threads is refused with std::length_error.
class Linhas : public formato::LeitorDeGravacao::Destino {
 public:
  Linhas() = default;
  explicit Linhas(const formato::Gravacao& gravacao);

  void Cabecalho(const formato::Cabecalho& cabecalho) override { cabecalho_ = cabecalho; }
  void Registro(const formato::Registro& registro) override;

  const formato::Cabecalho& DoCabecalho() const { return cabecalho_; }
  std::size_t size() const { return linhas_.size(); }
  Gravada operator[](std::size_t i) const;
  double Milissegundos(std::size_t i) const { return linhas_[i].milissegundos; }
  // Where a line stands in recorded time: its time, then its place in the
  // file (a thread's idle run is written when it ends, after other threads'
  // later lines).
  using Chave = std::pair<double, std::size_t>;
  Chave ChaveDe(std::size_t i) const { return {Milissegundos(i), i}; }

 private:
  static constexpr std::uint32_t kNenhum = 0xFFFFFFFF;
  // 32 bytes a line: a recording's shortest lines take 24 in the file.
  struct Compacta {
    double milissegundos;
    std::int32_t resultado;
    std::array<std::int32_t, formato::Argumentos::kMaximo> argumentos;
    std::uint16_t thread;  // in threads_
    std::uint8_t funcao;
    std::uint8_t marcas;   // the number of arguments, kTemTexto, kTextoNulo
    std::uint32_t extra;   // in extras_; kNenhum: no text, a line of one call
  };
  static constexpr std::uint8_t kNumeroDeArgumentos = 0x03, kTemTexto = 0x04, kTextoNulo = 0x08;
  // What few lines have: a display text, a run's count and duration.
  struct Extra {
    std::string_view texto;
    std::uint64_t repeticoes;
    double duracao;
  };
  std::uint16_t NumeroDaThread(std::uint32_t thread);
  // Where a text's bytes go: blocks that never move, so views into them
  // stay whole however many texts come.
  std::string_view Guarda(std::string_view texto);

  formato::Cabecalho cabecalho_;
  std::deque<Compacta> linhas_;
  std::deque<Extra> extras_;
  std::vector<std::uint32_t> threads_;  // the recording's threads, as they came
  std::unordered_map<std::uint32_t, std::uint16_t> numerosDasThreads_;
  std::vector<std::unique_ptr<char[]>> blocos_;
  char* livre_ = nullptr;   // the last block's first byte not taken
  std::size_t livres_ = 0;  // and how many are left
};

// What a recorded line stands for, whether held by the replay (Gravada) or
// read whole from the file (formato::Registro): both have these fields.
template <typename Gravado>
int TerminalDoRegistro(const Gravado& registro) {
  return registro.argumentos.empty() ? -1 : registro.argumentos[0];
}

// The terminal a recorded call names; -1 for the calls that name none.
template <typename Gravado>
int Dono(const Gravado& registro) {
  return NomeiaTerminal(static_cast<KovaSimFuncao>(registro.funcao)) ? TerminalDoRegistro(registro) : -1;
}

template <typename Gravado>
bool EhLeitura(const Gravado& registro) {
  return registro.funcao == KovaSim_LerBuffer;
}

// A read that gave a byte: what a terminal sent.
template <typename Gravado>
bool EhByte(const Gravado& registro) {
  return EhLeitura(registro) && registro.resultado != 0 && registro.repeticoes <= 1;
}

}  // namespace kova::gravadas
