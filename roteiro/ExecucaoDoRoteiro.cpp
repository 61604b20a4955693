// How a script answers the program's calls: which rule fires, what its
// actions do to the network and when, the state it moves to.
#include "ExecucaoDoRoteiro.h"

#include <algorithm>
#include <span>

#include "FormatoPainel.h"

namespace kova::roteiro {
namespace {

// The program's calls kept for the report; a longer run keeps counting.
constexpr std::size_t kLembradas = 100'000;

int TerminalDa(const Chamada& chamada) { return NomeiaTerminal(chamada.funcao) ? chamada.argumentos[0] : -1; }

std::shared_ptr<const PadroesDasRegras> PadroesDe(const Roteiro& roteiro) {
  auto padroes = std::make_shared<PadroesDasRegras>();
  for (const Regra& regra : roteiro.regras) padroes->push_back(regra.quando.padrao);
  return padroes;
}

}  // namespace

PreviaDoTexto::PreviaDoTexto(const char* texto, std::shared_ptr<const PadroesDasRegras> padroes)
    : texto_(texto != nullptr ? texto : ""), padroes_(std::move(padroes)) {
  if (!padroes_) return;
  for (const std::optional<Padrao>& padrao : *padroes_) casa_.push_back(padrao && padrao->Casa(texto_));
}

ExecucaoDoRoteiro::ExecucaoDoRoteiro(Roteiro roteiro, Rede& rede, std::uint32_t agora)
    : roteiro_(std::move(roteiro)), rede_(rede), padroes_(PadroesDe(roteiro_)), inicio_(agora), entrouEm_(agora) {
  disparos_.assign(roteiro_.regras.size(), 0);
  cronometradas_.assign(roteiro_.regras.size(), false);
}

void ExecucaoDoRoteiro::Antes(std::uint32_t agora) {
  // Timed rules whose time has passed, then every action now due, in the
  // order they fall due.
  // A timed rule may enter a state whose own timed rule is due at once: as
  // many passes as there are rules, at most.
  for (std::size_t passada = 0, disparou = 1; disparou != 0 && passada <= roteiro_.regras.size(); ++passada) {
    disparou = 0;
    for (std::size_t i = 0; i < roteiro_.regras.size(); ++i) {
      const Regra& regra = roteiro_.regras[i];
      if (!regra.quando.apos || cronometradas_[i]) continue;
      if (regra.quando.estado && *regra.quando.estado != estado_) continue;
      const std::uint32_t desde = regra.quando.estado ? entrouEm_ : inicio_;
      if (agora - desde < *regra.quando.apos) continue;
      if (regra.vezes && disparos_[i] >= *regra.vezes) continue;
      cronometradas_[i] = true;
      std::optional<int> semResultado;
      Dispara(i, 0, desde + *regra.quando.apos, semResultado);
      ++disparou;
    }
  }
  std::stable_sort(pendentes_.begin(), pendentes_.end(), [](const Pendente& a, const Pendente& b) {
    return a.quando != b.quando ? a.quando < b.quando : a.ordem < b.ordem;
  });
  std::size_t feitas = 0;
  std::optional<int> semResultado;
  while (feitas < pendentes_.size() && pendentes_[feitas].quando <= agora) {
    Faz(pendentes_[feitas].acao, pendentes_[feitas].terminal, semResultado);
    ++feitas;
  }
  pendentes_.erase(pendentes_.begin(), pendentes_.begin() + static_cast<std::ptrdiff_t>(feitas));
}

std::optional<int> ExecucaoDoRoteiro::LerBuffer(int, std::uint32_t, std::uint32_t) { return std::nullopt; }

int ExecucaoDoRoteiro::Atende(const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora) {
  ++numero_;
  ++contagem_[{chamada.funcao, TerminalDa(chamada)}];
  // One look at each rule: the first that matches and may still fire
  // fires; any that matches allows the call.
  std::optional<std::size_t> dispara;
  bool casou = false;
  for (std::size_t i = 0; i < roteiro_.regras.size() && !dispara; ++i) {
    if (!Casa(i, chamada, textoInteiro)) continue;
    casou = true;
    const Regra& regra = roteiro_.regras[i];
    if (!regra.vezes || disparos_[i] < *regra.vezes) dispara = i;
  }
  const bool desviada = !casou && !Permitida(chamada);
  if (desviada) ++desviadas_;
  std::optional<int> resultado;
  if (dispara) Dispara(*dispara, std::max(TerminalDa(chamada), 0), agora, resultado);
  Chamada respondida = chamada;
  if (resultado) respondida.resultado = *resultado;
  Lembra(respondida, desviada);
  previa_.reset();
  return respondida.resultado;
}

bool ExecucaoDoRoteiro::Casa(std::size_t regra, const Chamada& chamada, std::string_view texto) const {
  const Condicao& quando = roteiro_.regras[regra].quando;
  if (quando.funcao == 0 || quando.funcao != chamada.funcao) return false;
  if (quando.estado && *quando.estado != estado_) return false;
  if (quando.terminal && (!NomeiaTerminal(chamada.funcao) || *quando.terminal != chamada.argumentos[0])) return false;
  if (quando.argumentos) {
    const int primeiro = NomeiaTerminal(chamada.funcao) ? 1 : 0;
    const std::span<const int> depois(chamada.argumentos.data() + primeiro,
                                      static_cast<std::size_t>(std::max(chamada.numeroArgumentos - primeiro, 0)));
    if (!std::equal(depois.begin(), depois.end(), quando.argumentos->begin(), quando.argumentos->end())) return false;
  }
  if (quando.texto && *quando.texto != texto) return false;
  if (quando.prefixo && texto.substr(0, quando.prefixo->size()) != *quando.prefixo) return false;
  if (quando.padrao) {
    const bool previsto = previa_ && previa_->padroes_ == padroes_ && previa_->texto_.data() == texto.data() &&
                          previa_->texto_.size() == texto.size();
    if (!previsto) ++casamentosNaChamada_;
    if (!(previsto ? previa_->casa_[regra] : (*padroes_)[regra]->Casa(texto))) return false;
  }
  return true;
}

bool ExecucaoDoRoteiro::Permitida(const Chamada& chamada) const {
  for (const Expectativa& espera : roteiro_.expectativas) {
    if (espera.tipo == TipoDeExpectativa::kChamadas && espera.funcao == chamada.funcao &&
        (!espera.terminal || *espera.terminal == TerminalDa(chamada)))
      return true;
    if (espera.tipo == TipoDeExpectativa::kSemDesvios &&
        std::find(espera.permitidas.begin(), espera.permitidas.end(), chamada.funcao) != espera.permitidas.end())
      return true;
  }
  return false;
}

void ExecucaoDoRoteiro::Dispara(std::size_t regra, int terminal, std::uint32_t agora, std::optional<int>& resultado) {
  const Regra& disparada = roteiro_.regras[regra];
  ++disparos_[regra];
  for (const Acao& acao : disparada.faz) {
    const int alvo = acao.terminal.value_or(terminal);
    if (acao.atraso == 0) {
      Faz(acao, alvo, resultado);
    } else {
      pendentes_.push_back({agora + acao.atraso, ordem_++, acao, alvo});
    }
  }
  if (disparada.vaiPara) Entra(*disparada.vaiPara, agora);
}

void ExecucaoDoRoteiro::Faz(const Acao& acao, int terminal, std::optional<int>& resultado) {
  const auto bytes = std::span(reinterpret_cast<const unsigned char*>(acao.bytes.data()), acao.bytes.size());
  switch (acao.tipo) {
    case TipoDeAcao::kBytes: rede_.EnfileiraBytes(terminal, bytes); break;
    case TipoDeAcao::kLeitura: rede_.Leitura(terminal, acao.bytes); break;
    case TipoDeAcao::kEsc: rede_.TeclaEsc(terminal); break;
    case TipoDeAcao::kTimeoutLeitor: rede_.TimeoutLeitor(terminal); break;
    case TipoDeAcao::kPausa: rede_.EnfileiraPausa(terminal, acao.valor); break;
    case TipoDeAcao::kRuido: rede_.DefineRuido(terminal, acao.valor); break;
    case TipoDeAcao::kRecusaSerial: rede_.RecusaSerial(1); break;
    case TipoDeAcao::kPresenca: rede_.DefinePresente(terminal, acao.valor != 0); break;
    case TipoDeAcao::kCusto: rede_.DefineCustoChamada(static_cast<std::uint32_t>(acao.valor)); break;
    case TipoDeAcao::kResultado: resultado = acao.valor; break;
  }
}

void ExecucaoDoRoteiro::Entra(const std::string& estado, std::uint32_t agora) {
  estado_ = estado;
  entrouEm_ = agora;
  for (std::size_t i = 0; i < roteiro_.regras.size(); ++i) {
    const Condicao& quando = roteiro_.regras[i].quando;
    if (quando.apos && quando.estado && *quando.estado == estado) cronometradas_[i] = false;
  }
}

void ExecucaoDoRoteiro::Lembra(const Chamada& chamada, bool desviada) {
  if (vistas_.size() >= kLembradas) vistas_.pop_front();
  vistas_.push_back({numero_, chamada.funcao, TerminalDa(chamada), TextoDaChamada(chamada), desviada});
}

}  // namespace kova::roteiro
