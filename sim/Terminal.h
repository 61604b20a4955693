// One virtual KOVA Básico terminal: its display, its receive queue, its
// barcode/CMC-7 reader and the output of its two serial ports.
//
// Plain C++ with no Windows calls. The terminal does what it is told; whether
// it answers at all (communication open, terminal present) is decided by the
// network (Rede) before any of this is reached.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Protocolo.h"

namespace kova {

class Terminal {
 public:
  // Display: lines 1 and 2, columns 0 to 39.
  static constexpr int kLinhas = 2;
  static constexpr int kColunas = 40;

  Terminal();

  bool Presente() const { return presente_; }
  void DefinePresente(bool presente) { presente_ = presente; }

  // Display. Writing starts at the cursor and advances it; a full line goes
  // on at the start of the next one; past the end of line 2 the rest is
  // dropped and the cursor stays just past the last column (column 40).
  // CR goes to column 0, LF one line down (same column, never below line 2),
  // other bytes below 32 are ignored.
  void LimpaDisplay();
  void EscreveDisplay(std::string_view texto);
  bool PosicionaCursor(int linha, int coluna);  // false, and no move, when out of range
  bool DefineEstiloCursor(int comando);          // false for codes other than 14 and 15
  std::string Linha(int linha) const;            // 40 characters; empty when linha is not 1 or 2
  std::string_view VistaDaLinha(int linha) const;  // the same, without a copy (valid until the next change)
  int LinhaCursor() const { return linhaCursor_; }
  int ColunaCursor() const { return colunaCursor_; }
  int EstiloCursor() const { return estiloCursor_; }

  // Receive queue: bytes and pauses (reads that find nothing), in order.
  void EnfileiraBytes(std::span<const unsigned char> bytes);
  void EnfileiraPausa(int leituras);
  int Pendentes() const;
  // Entries queued since load, taken or not: a mark to drop what came after.
  std::uint64_t Enfileiradas() const { return enfileiradas_; }
  // Drops the entries still queued that came after the mark.
  void DescartaDesde(std::uint64_t marca);
  // Next entry: its byte, or 0 for a pause or an empty queue. With noise set,
  // the noise value every time, and the queue is left as it is.
  int LerBuffer();
  void DefineRuido(int valor) { ruido_ = valor; }
  int Ruido() const { return ruido_; }

  // The reply to a firmware-version request: STX, lines of text each ended
  // by LF and CR, ETX.
  void EnfileiraVersaoFirmware(int numero, int protocolo);

  // Barcode/CMC-7 reader. Each event answers only while the reader is armed,
  // queues its bytes and disarms it.
  void ArmaLeitor() { leitorArmado_ = true; }
  bool LeitorArmado() const { return leitorArmado_; }
  bool Leitura(std::string_view codigo);  // STX, the code, ETX
  bool TeclaEsc();                        // ESC, CR
  bool TimeoutLeitor();                   // 1, CR

  // Serial ports: bytes sent out through 'S' (serial 1) or 'R' (serial 2).
  static bool PortaValida(char porta) { return porta == device::kSerial1 || porta == device::kSerial2; }
  bool EnviaSerial(unsigned char dado, char porta);  // false for another letter
  const std::vector<unsigned char>& Serial(char porta) const;  // empty for another letter

 private:
  // A queue entry: one byte, or a run of `pausas` empty reads.
  struct Entrada {
    unsigned char byte;
    int pausas;
  };

  void Escreve(char caractere);
  void EnfileiraTexto(std::string_view texto);
  bool Responde(std::string_view resposta);

  bool presente_ = false;

  std::array<std::array<char, kColunas>, kLinhas> display_{};
  int linhaCursor_ = 1;
  int colunaCursor_ = 0;
  int estiloCursor_ = device::kCursorNormal;

  std::deque<Entrada> fila_;
  std::int64_t pendentes_ = 0;
  std::uint64_t enfileiradas_ = 0;
  int ruido_ = 0;

  bool leitorArmado_ = false;

  std::vector<unsigned char> serial1_;
  std::vector<unsigned char> serial2_;
};

}  // namespace kova
