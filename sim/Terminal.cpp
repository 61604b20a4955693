// What one terminal does with each command: its display and cursor, its
// queue, its reader's replies and its ports.
#include "Terminal.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace kova {
namespace {

// The texts one after the other.
std::string Junta(std::initializer_list<std::string_view> partes) {
  std::string texto;
  for (auto parte : partes) texto += parte;
  return texto;
}

}  // namespace

Terminal::Terminal() { LimpaDisplay(); }

void Terminal::LimpaDisplay() {
  for (auto& linha : display_) linha.fill(' ');
  linhaCursor_ = 1;
  colunaCursor_ = 0;
}

void Terminal::EscreveDisplay(std::string_view texto) {
  for (char caractere : texto) {
    const auto byte = static_cast<unsigned char>(caractere);
    if (byte == device::kCr) {
      colunaCursor_ = 0;
    } else if (byte == device::kLf) {
      linhaCursor_ = std::min(linhaCursor_ + 1, kLinhas);
    } else if (byte >= 32) {
      Escreve(caractere);
    }
  }
}

void Terminal::Escreve(char caractere) {
  if (colunaCursor_ >= kColunas) return;  // past the end of line 2
  display_[linhaCursor_ - 1][colunaCursor_] = caractere;
  ++colunaCursor_;
  if (colunaCursor_ == kColunas && linhaCursor_ < kLinhas) {
    ++linhaCursor_;
    colunaCursor_ = 0;
  }
}

bool Terminal::PosicionaCursor(int linha, int coluna) {
  if (linha < 1 || linha > kLinhas || coluna < 0 || coluna >= kColunas) return false;
  linhaCursor_ = linha;
  colunaCursor_ = coluna;
  return true;
}

bool Terminal::DefineEstiloCursor(int comando) {
  if (comando != device::kCursorNormal && comando != device::kCursorPiscante) return false;
  estiloCursor_ = comando;
  return true;
}

std::string Terminal::Linha(int linha) const { return std::string(VistaDaLinha(linha)); }

std::string_view Terminal::VistaDaLinha(int linha) const {
  if (linha < 1 || linha > kLinhas) return {};
  const auto& caracteres = display_[linha - 1];
  return std::string_view(caracteres.data(), caracteres.size());
}

void Terminal::EnfileiraBytes(std::span<const unsigned char> bytes) {
  for (unsigned char byte : bytes) fila_.push_back({byte, 0});
  pendentes_ += static_cast<std::int64_t>(bytes.size());
  enfileiradas_ += bytes.size();
}

void Terminal::EnfileiraPausa(int leituras) {
  if (leituras <= 0) return;
  fila_.push_back({0, leituras});
  pendentes_ += leituras;
  ++enfileiradas_;
}

void Terminal::DescartaDesde(std::uint64_t marca) {
  // Entries leave from the front, so those after the mark are the last ones.
  const std::uint64_t depois = enfileiradas_ - std::min(marca, enfileiradas_);
  for (std::uint64_t i = 0; i < depois && !fila_.empty(); ++i) {
    pendentes_ -= fila_.back().pausas > 0 ? fila_.back().pausas : 1;
    fila_.pop_back();
  }
}

int Terminal::Pendentes() const { return static_cast<int>(std::min<std::int64_t>(pendentes_, INT_MAX)); }

int Terminal::LerBuffer() {
  if (ruido_ != 0) return ruido_;
  if (fila_.empty()) return 0;
  --pendentes_;
  auto& entrada = fila_.front();
  if (entrada.pausas > 0) {
    if (--entrada.pausas == 0) fila_.pop_front();
    return 0;
  }
  const unsigned char byte = entrada.byte;
  fila_.pop_front();
  return byte;
}

void Terminal::EnfileiraTexto(std::string_view texto) {
  EnfileiraBytes({reinterpret_cast<const unsigned char*>(texto.data()), texto.size()});
}

void Terminal::EnfileiraVersaoFirmware(int numero, int protocolo) {
  const char* nomeProtocolo = "desconhecido";
  if (protocolo == device::kProtocoloStxEtx) nomeProtocolo = "STX/ETX";
  if (protocolo == device::kProtocoloEsc) nomeProtocolo = "ESC";
  const std::string linhas[] = {
      Junta({"KOVA Basico - terminal ", std::to_string(numero)}),
      "Firmware: 2.10",
      Junta({"Display: ", std::to_string(kLinhas), "x", std::to_string(kColunas)}),
      Junta({"Protocolo: ", nomeProtocolo}),
  };
  std::string resposta(1, device::kStx);
  for (const auto& linha : linhas) {
    resposta += linha;
    resposta += device::kLf;
    resposta += device::kCr;
  }
  resposta += device::kEtx;
  EnfileiraTexto(resposta);
}

bool Terminal::Responde(std::string_view resposta) {
  if (!leitorArmado_) return false;
  leitorArmado_ = false;
  EnfileiraTexto(resposta);
  return true;
}

bool Terminal::Leitura(std::string_view codigo) {
  std::string resposta(1, device::kStx);
  resposta += codigo;
  resposta += device::kEtx;
  return Responde(resposta);
}

bool Terminal::TeclaEsc() {
  const char resposta[] = {device::kEsc, device::kCr};
  return Responde({resposta, sizeof resposta});
}

bool Terminal::TimeoutLeitor() {
  const char resposta[] = {device::kTimeoutLeitor, device::kCr};
  return Responde({resposta, sizeof resposta});
}

bool Terminal::EnviaSerial(unsigned char dado, char porta) {
  if (!PortaValida(porta)) return false;
  (porta == device::kSerial1 ? serial1_ : serial2_).push_back(dado);
  return true;
}

const std::vector<unsigned char>& Terminal::Serial(char porta) const {
  static const std::vector<unsigned char> kNenhum;
  if (porta == device::kSerial1) return serial1_;
  if (porta == device::kSerial2) return serial2_;
  return kNenhum;
}

}  // namespace kova
