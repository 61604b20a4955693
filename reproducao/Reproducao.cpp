// How a replay matches the program's calls with the recorded ones and
// answers them.
#include "Reproducao.h"

#include <algorithm>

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

}  // namespace

Reproducao::Reproducao(gravadas::Linhas gravacao, Ritmo ritmo)
    : gravacao_(std::move(gravacao)), tempo_(ritmo), estados_(gravacao_.size(), Estado::kPendente),
      aposVazia_(gravacao_.size()), quando_(gravacao_.size()), numeros_(gravacao_.size()) {
  const auto& registros = gravacao_;
  // Per thread: the calls other than reads since its last empty read; none
  // when its last read gave a byte.
  std::map<std::uint32_t, std::size_t> desdeVazia;
  for (std::uint32_t i = 0; i < registros.size(); ++i) {
    const gravadas::Gravada registro = registros[i];
    const int terminal = TerminalDoRegistro(registro);
    if (EhLeitura(registro)) {
      leituras_[terminal].push_back(i);
      if (EhByte(registro)) {
        tempo_.Acrescenta(terminal, i, registro.thread);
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
  for (auto& [thread, linhas] : ciclos_) std::sort(linhas.first.begin(), linhas.first.end(), antes);
  // Each list its own size: a long recording's replay holds no room to spare.
  for (auto* listas : {&ancoras_, &leituras_}) {
    for (auto& [dono, lista] : *listas) {
      std::sort(lista.begin(), lista.end(), antes);
      lista.shrink_to_fit();
    }
  }
  for (auto& [chave, fila] : filas_) fila.registros.shrink_to_fit();
  tempo_.Ordena(gravacao_, [this](int terminal, std::size_t registro) { return AncoraAntes(terminal, registro); });
}

int Reproducao::Atende(const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora) {
  if (chamada.funcao == KovaSim_LerBuffer) return chamada.resultado;
  relatorio_.Chega();
  const int terminal = NomeiaTerminal(chamada.funcao) ? chamada.argumentos[0] : -1;
  Chamada respondida = chamada;
  if (const auto fila = filas_.find({chamada.funcao, terminal}); fila != filas_.end())
    respondida.resultado = Casa(fila->second, chamada, textoInteiro, agora);
  else
    relatorio_.Desvia(Tipo::kSemGravacao, alcance_, TextoDaChamada(chamada));
  relatorio_.Lembra(TextoDaChamada(respondida));
  return respondida.resultado;
}

int Reproducao::Casa(Fila& fila, const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora) {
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
  if (naCabeca || (!repete && !aMais && igual != fim)) return Confere(fila, igual, chamada.thread, agora);
  if (repete) {
    relatorio_.Confere();
    fila.numeroDaUltima = relatorio_.Numero();
    return registros[static_cast<std::size_t>(fila.ultima)].resultado;
  }
  if (aMais) {
    relatorio_.Desvia(Tipo::kAMais, fila.ultima, TextoDaChamada(chamada));
  } else if (primeiraPendente != fim) {
    const std::size_t gravada = fila.registros[primeiraPendente];
    Usa(gravada, Estado::kOutra, agora);
    relatorio_.Desvia(Tipo::kOutrosArgumentos, static_cast<long>(gravada), TextoDaChamada(chamada));
  } else {
    relatorio_.Desvia(Tipo::kSemGravacao, alcance_, TextoDaChamada(chamada));
  }
  return chamada.resultado;
}

int Reproducao::Confere(Fila& fila, std::size_t j, std::uint32_t thread, std::uint32_t agora) {
  for (std::size_t passada = fila.cabeca; passada < j; ++passada) Salta(fila.registros[passada]);
  relatorio_.Confere();
  const std::size_t gravada = fila.registros[j];
  const bool ciclo = estados_[gravada] == Estado::kCiclo;
  Usa(gravada, ciclo ? Estado::kCiclo : Estado::kFeita, agora);
  fila.cabeca = ciclo ? j : j + 1;
  fila.ultima = static_cast<long>(gravada);
  fila.threadDaUltima = thread;
  fila.numeroDaUltima = relatorio_.Numero();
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
  numeros_[registro] = static_cast<std::uint32_t>(std::min<std::uint64_t>(relatorio_.Numero(), 0xFFFFFFFF));
  Alcanca(registro);
}

SituacaoDaReproducao Reproducao::Situacao() const {
  SituacaoDaReproducao situacao;
  situacao.linha = alcance_ >= 0 ? gravadas::Linha(static_cast<std::size_t>(alcance_)) : 0;
  situacao.linhas = gravacao_.size() + 1;
  situacao.conferidas = relatorio_.Conferidas();
  situacao.desviadas = relatorio_.Desviadas();
  situacao.naoUsadas = saltadas_ + pendentesAntes_;
  // The first divergence noted, or the first line the place passed that is
  // still pending, whichever the program's calls came to first (a call never
  // made before the call that stands in its place).
  const RelatorioDaReproducao::Desvio* primeiro = relatorio_.Primeiro();
  std::optional<RelatorioDaReproducao::Desvio> passada;
  if (primeiraPassagem_ < passagens_.size()) {
    const Passagem& passagem = passagens_[primeiraPassagem_];
    passada = {passagem.numero, Tipo::kNuncaFeita, static_cast<long>(passagem.registro), {}};
    if (primeiro == nullptr || passada->numero <= primeiro->numero) primeiro = &*passada;
  }
  if (primeiro != nullptr) situacao.primeiroDesvio = RelatorioDaReproducao::Resumo(gravacao_, *primeiro);
  return situacao;
}

bool Reproducao::SemDesvios() const { return relatorio_.Desviadas() == 0 && NaoUsadas() == 0; }

std::string Reproducao::Relatorio(std::string_view nomeDaGravacao) const {
  // A recorded call never made stands where the program made the first
  // recorded call after it (or after the program's last call).
  std::uint64_t seguinte = relatorio_.Numero() + 1;
  std::vector<RelatorioDaReproducao::Desvio> nuncaFeitas;
  for (std::size_t i = estados_.size(); i-- > 0;) {
    if (numeros_[i] != 0) seguinte = numeros_[i];
    if (estados_[i] == Estado::kPendente) nuncaFeitas.push_back({seguinte, Tipo::kNuncaFeita, static_cast<long>(i), {}});
  }
  std::reverse(nuncaFeitas.begin(), nuncaFeitas.end());
  return relatorio_.Texto(gravacao_, nomeDaGravacao, NaoUsadas(), nuncaFeitas);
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
