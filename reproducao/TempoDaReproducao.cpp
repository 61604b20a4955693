// When the replay releases the terminals' bytes (TempoDaReproducao.h).
#include "TempoDaReproducao.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace kova {

std::optional<Ritmo> RitmoDoTexto(std::string_view texto) {
  if (texto == "imediata") return Ritmo{1.0, true};
  std::string numero(texto);
  std::replace(numero.begin(), numero.end(), ',', '.');
  // Read with the C locale's point whatever locale the program set (the
  // library runs inside it, sharing its C runtime).
  double fator = 0;
  const char* fim = numero.data() + numero.size();
  const auto [parou, erro] = std::from_chars(numero.data(), fim, fator);
  if (numero.empty() || erro != std::errc{} || parou != fim || !(fator > 0) || fator > 1e6) return std::nullopt;
  return Ritmo{fator, false};
}

TempoDaReproducao::TempoDaReproducao(Ritmo ritmo) : ritmo_(ritmo) {
  if (!(ritmo_.fator > 0)) ritmo_.imediata = true;
}

void TempoDaReproducao::Acrescenta(int terminal, std::uint32_t registro, std::uint32_t thread) {
  bytes_[terminal].push_back({registro, -1});
  bytesDaThread_[thread].first.push_back(registro);
}

void TempoDaReproducao::Ordena(const gravadas::Linhas& gravacao,
                               const std::function<long(int, std::size_t)>& ancora) {
  const auto antes = [&](std::size_t a, std::size_t b) { return gravacao.ChaveDe(a) < gravacao.ChaveDe(b); };
  for (auto& [thread, linhas] : bytesDaThread_) std::sort(linhas.first.begin(), linhas.first.end(), antes);
  for (auto& [terminal, fila] : bytes_) {
    std::stable_sort(fila.begin(), fila.end(),
                     [&](const Byte& a, const Byte& b) { return antes(a.registro, b.registro); });
    for (Byte& byte : fila) byte.ancora = static_cast<std::int32_t>(ancora(terminal, byte.registro));
    fila.shrink_to_fit();  // a long recording's replay holds no room to spare
  }
}

const TempoDaReproducao::Byte* TempoDaReproducao::Proximo(int terminal) const {
  const auto fila = bytes_.find(terminal);
  return fila == bytes_.end() || fila->second.empty() ? nullptr : &fila->second.front();
}

bool TempoDaReproducao::Devido(const gravadas::Linhas& gravacao, const Byte& byte, std::uint32_t quandoDaAncora,
                               std::uint32_t agora, const std::function<bool(std::size_t)>& lido) {
  const double base = byte.ancora >= 0 ? quandoDaAncora : inicio_;
  const double desdeAncora = byte.ancora >= 0 ? gravacao.Milissegundos(static_cast<std::size_t>(byte.ancora)) : 0;
  const double atraso = std::max(gravacao.Milissegundos(byte.registro) - desdeAncora, 0.0);
  if (agora < (ritmo_.imediata ? base : base + atraso / ritmo_.fator)) return false;
  // A thread's bytes come in the order it read them, whatever their terminals.
  auto& [linhas, lidos] = bytesDaThread_[gravacao[byte.registro].thread];
  while (lidos < linhas.size() && lido(linhas[lidos])) ++lidos;
  return !(lidos < linhas.size() && linhas[lidos] != byte.registro &&
           gravacao.ChaveDe(linhas[lidos]) < gravacao.ChaveDe(byte.registro));
}

}  // namespace kova
