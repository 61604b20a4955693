// How a replay matches the program's calls with the recorded ones and
// answers them.
#include "Reproducao.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "FormatoPainel.h"
#include "LinhasGravadas.h"
#include "Oculta.h"
#include "Series.h"

namespace kova {
namespace {

using gravadas::Dono;
using gravadas::EhByte;
using gravadas::EhLeitura;
using gravadas::TerminalDoRegistro;

// How far along its function's order a call may find its recorded twin, the
// recorded calls it passes counted as never made.
constexpr std::size_t kBusca = 8;
// The program's calls kept for the report; a longer run keeps counting.
constexpr std::size_t kLembradas = 100'000;
constexpr std::size_t kDesviosDescritos = 1'000;

}  // namespace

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

Reproducao::Reproducao(gravadas::Linhas gravacao, Ritmo ritmo) : gravacao_(std::move(gravacao)), ritmo_(ritmo) {
  if (!(ritmo_.fator > 0)) ritmo_.imediata = true;
  const auto& registros = gravacao_;
  estados_.assign(registros.size(), Estado::kPendente);
  aposVazia_.assign(registros.size(), false);
  quando_.assign(registros.size(), 0);
  numeros_.assign(registros.size(), 0);
  // Per thread: the calls other than reads since its last empty read; none
  // when its last read gave a byte.
  std::map<std::uint32_t, std::size_t> desdeVazia;
  for (std::uint32_t i = 0; i < registros.size(); ++i) {
    const gravadas::Gravada registro = registros[i];
    const int terminal = TerminalDoRegistro(registro);
    if (EhLeitura(registro)) {
      leituras_[terminal].push_back(i);
      auto& fila = bytes_[terminal];
      if (EhByte(registro)) {
        fila.push_back({i, -1});
        bytesDaThread_[registro.thread].first.push_back(i);
        desdeVazia.erase(registro.thread);
      } else {
        estados_[i] = Estado::kFeita;  // reads that found nothing stand for time only
        desdeVazia[registro.thread] = 0;
      }
      continue;
    }
    if (const auto vazia = desdeVazia.find(registro.thread); vazia != desdeVazia.end()) {
      aposVazia_[i] = ++vazia->second <= formato::Series::kChamadasAposLeitura;
    }
    filas_[{registro.funcao, Dono(registro)}].registros.push_back(i);
    if (registro.repeticoes > 1) {
      estados_[i] = Estado::kCiclo;  // idle polling: time, not an anchor
      ciclos_[registro.thread].first.push_back(i);
    } else {
      ancoras_[Dono(registro)].push_back(i);
    }
  }
  // A thread's idle run is written when it ends, after other threads' later
  // lines: what stands before what is the recorded time.
  const auto antes = [this](std::size_t a, std::size_t b) { return ChaveDe(a) < ChaveDe(b); };
  for (std::size_t i = 0; i < registros.size(); ++i) varreduras_[Dono(registros[i])].linhas.push_back(i);
  for (auto& [dono, varredura] : varreduras_) std::sort(varredura.linhas.begin(), varredura.linhas.end(), antes);
  pendentes_ = static_cast<std::uint64_t>(std::count(estados_.begin(), estados_.end(), Estado::kPendente));
  for (auto& [dono, lista] : ancoras_) std::sort(lista.begin(), lista.end(), antes);
  for (auto& [terminal, lista] : leituras_) std::sort(lista.begin(), lista.end(), antes);
  for (auto* porThread : {&ciclos_, &bytesDaThread_})
    for (auto& [thread, linhas] : *porThread) std::sort(linhas.first.begin(), linhas.first.end(), antes);
  for (auto& [terminal, fila] : bytes_) {
    std::stable_sort(fila.begin(), fila.end(),
                     [&](const Byte& a, const Byte& b) { return antes(a.registro, b.registro); });
    for (Byte& byte : fila) byte.ancora = static_cast<std::int32_t>(AncoraAntes(terminal, byte.registro));
  }
  // Each list its own size: a long recording's replay holds no room to spare.
  for (auto& [chave, fila] : filas_) fila.registros.shrink_to_fit();
  for (auto* listas : {&ancoras_, &leituras_})
    for (auto& [dono, lista] : *listas) lista.shrink_to_fit();
  for (auto& [terminal, fila] : bytes_) fila.shrink_to_fit();
}

int Reproducao::Atende(const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora) {
  if (chamada.funcao == KovaSim_LerBuffer) return chamada.resultado;
  ++numero_;
  const int terminal = NomeiaTerminal(chamada.funcao) ? chamada.argumentos[0] : -1;
  int resultado = chamada.resultado;
  const auto encontrada = filas_.find({chamada.funcao, terminal});
  if (encontrada == filas_.end()) {
    ++desviadas_;
    Anota(Tipo::kSemGravacao, alcance_, TextoDaChamada(chamada));
  } else {
    Fila& fila = encontrada->second;
    const auto& registros = gravacao_;
    const auto estado = [&](std::size_t j) { return estados_[fila.registros[j]]; };
    while (fila.cabeca < fila.registros.size() && estado(fila.cabeca) != Estado::kPendente &&
           estado(fila.cabeca) != Estado::kCiclo)
      ++fila.cabeca;
    // The recorded twin: at the head (idle cycles passed over), the line the
    // program repeats after an empty read, or a few lines further.
    const std::size_t fim = std::min(fila.registros.size(), fila.cabeca + kBusca);
    std::size_t igual = fim;
    std::size_t primeiraPendente = fim;
    for (std::size_t j = fila.cabeca; j < fim && igual == fim; ++j) {
      const Estado esse = estado(j);
      if (esse != Estado::kPendente && esse != Estado::kCiclo) continue;
      if (Iguais(registros[fila.registros[j]], chamada, textoInteiro)) igual = j;
      if (esse == Estado::kPendente && primeiraPendente == fim) primeiraPendente = j;
    }
    const bool naCabeca = igual != fim && primeiraPendente >= igual;
    const bool repete = !naCabeca && RepeteOCiclo(fila, chamada, textoInteiro);
    const bool aMais = !naCabeca && !repete && fila.ultima >= 0 &&
                       Iguais(registros[static_cast<std::size_t>(fila.ultima)], chamada, textoInteiro);
    if (naCabeca || (!repete && !aMais && igual != fim)) {
      resultado = Confere(fila, igual, chamada.thread, agora);
    } else if (repete) {
      ++conferidas_;
      fila.numeroDaUltima = numero_;
      resultado = registros[static_cast<std::size_t>(fila.ultima)].resultado;
    } else if (aMais) {
      ++desviadas_;
      Anota(Tipo::kAMais, fila.ultima, TextoDaChamada(chamada));
    } else if (primeiraPendente != fim) {
      ++desviadas_;
      const std::size_t gravada = fila.registros[primeiraPendente];
      Usa(gravada, Estado::kOutra, agora);
      Anota(Tipo::kOutrosArgumentos, static_cast<long>(gravada), TextoDaChamada(chamada));
    } else {
      ++desviadas_;
      Anota(Tipo::kSemGravacao, alcance_, TextoDaChamada(chamada));
    }
  }
  Chamada respondida = chamada;
  respondida.resultado = resultado;
  Lembra(TextoDaChamada(respondida));
  return resultado;
}

int Reproducao::Confere(Fila& fila, std::size_t j, std::uint32_t thread, std::uint32_t agora) {
  for (std::size_t passada = fila.cabeca; passada < j; ++passada) {
    const std::size_t registro = fila.registros[passada];
    if (estados_[registro] != Estado::kPendente) continue;
    Muda(registro, Estado::kSaltada);
    Anota(Tipo::kNuncaFeita, static_cast<long>(registro), {});
  }
  ++conferidas_;
  const std::size_t gravada = fila.registros[j];
  const bool ciclo = estados_[gravada] == Estado::kCiclo;
  Usa(gravada, ciclo ? Estado::kCiclo : Estado::kFeita, agora);
  fila.cabeca = ciclo ? j : j + 1;
  fila.ultima = static_cast<long>(gravada);
  fila.threadDaUltima = thread;
  fila.numeroDaUltima = numero_;
  return gravacao_[gravada].resultado;
}

bool Reproducao::RepeteOCiclo(const Fila& fila, const Chamada& chamada, std::string_view texto) const {
  if (fila.ultima < 0 || fila.threadDaUltima != chamada.thread) return false;
  const auto ultima = static_cast<std::size_t>(fila.ultima);
  if (estados_[ultima] != Estado::kCiclo && !aposVazia_[ultima]) return false;
  const auto vazia = vazias_.find(chamada.thread);
  return vazia != vazias_.end() && vazia->second > fila.numeroDaUltima &&
         Iguais(gravacao_[ultima], chamada, texto);
}

bool Reproducao::Iguais(const gravadas::Gravada& gravado, const Chamada& chamada, std::string_view texto) const {
  if (gravado.argumentos.size() != static_cast<std::size_t>(chamada.numeroArgumentos)) return false;
  const bool oculta = gravacao_.DoCabecalho().oculta;
  for (std::size_t i = 0; i < gravado.argumentos.size(); ++i) {
    const int feito = chamada.argumentos[i];
    if (gravado.argumentos[i] != (oculta ? formato::ArgumentoOculto(gravado.funcao, i, feito) : feito)) return false;
  }
  if (!gravado.temTexto) return true;
  // A hidden text keeps only its length.
  return gravacao_.DoCabecalho().oculta ? gravado.texto.size() == texto.size() : gravado.texto == texto;
}

void Reproducao::Usa(std::size_t registro, Estado estado, std::uint32_t agora) {
  Muda(registro, estado);
  quando_[registro] = agora;
  numeros_[registro] = static_cast<std::uint32_t>(std::min<std::uint64_t>(numero_, 0xFFFFFFFF));
  Alcanca(registro);
}

void Reproducao::Anota(Tipo tipo, long registro, std::string feita) {
  ++anotados_;
  if (desvios_.size() < kDesviosDescritos) desvios_.push_back({numero_, tipo, registro, std::move(feita)});
}

void Reproducao::Lembra(std::string texto) {
  if (!feitas_.empty() && feitas_.back().texto == texto) {
    ++feitas_.back().vezes;
    return;
  }
  if (feitas_.size() < kLembradas) feitas_.push_back({numero_, std::move(texto), 1});
}

namespace reproducao {

bool Reproduz(Rede& rede, const formato::Gravacao& gravacao, const Ritmo& ritmo, AoEncerrar aoEncerrar,
              std::string_view retrato) {
  return Reproduz(rede, std::make_unique<Reproducao>(gravadas::Linhas(gravacao), ritmo), std::move(aoEncerrar),
                  retrato);
}

bool Reproduz(Rede& rede, std::unique_ptr<Reproducao> reproducao, AoEncerrar aoEncerrar, std::string_view retrato) {
  reproducao->Comeca(rede.AgoraEmMilissegundos());
  if (!retrato.empty() && !reproducao->Retoma(retrato)) return false;
  Rede::AoEncerrarAtendente aoEncerrarAtendente;
  if (aoEncerrar)
    aoEncerrarAtendente = [aoEncerrar = std::move(aoEncerrar)](const Atendente& fim) {
      aoEncerrar(static_cast<const Reproducao&>(fim));
    };
  rede.PoeAtendente(std::move(reproducao), std::move(aoEncerrarAtendente));
  return true;
}

void Encerra(Rede& rede) {
  if (EmCurso(rede) != nullptr) rede.EncerraAtendente();
}

const Reproducao* EmCurso(const Rede& rede) { return dynamic_cast<const Reproducao*>(rede.AtendenteEmCurso()); }

}  // namespace reproducao
}  // namespace kova
