// How a replay answers each call, times the terminals' bytes and writes its
// report.
#include "Reproducao.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <system_error>

#include "FormatoPainel.h"
#include "Oculta.h"
#include "Series.h"

namespace kova {
namespace {

// How far along its function's order a call may find its recorded twin, the
// recorded calls it passes counted as never made.
constexpr std::size_t kBusca = 8;
// Recorded calls shown on each side of a divergence, and the program's calls
// shown before it.
constexpr long kEmVolta = 2;
constexpr std::size_t kAntes = 5;
// The program's calls kept for the report; a longer run keeps counting.
constexpr std::size_t kLembradas = 100'000;
// Divergences kept with their description; past this number Anota goes on counting them in
// anotados_, which Relatorio uses for its total.
constexpr std::size_t kDesviosDescritos = 1'000;
// The divergences the report lists one a line after the first; the rest are
// counted.
constexpr std::size_t kOutrosListados = 100;

std::size_t Linha(std::size_t registro) { return registro + 2; }  // the header is line 1

// Gives a recorded line the shape of a program's call, so that TextoDaChamada words both alike in
// the report. Arguments beyond the three a Chamada can hold are left out.
Chamada ChamadaDoRegistro(const formato::Registro& registro) {
  Chamada chamada;
  chamada.funcao = static_cast<KovaSimFuncao>(registro.funcao);
  chamada.numeroArgumentos = static_cast<int>(std::min(registro.argumentos.size(), chamada.argumentos.size()));
  std::copy_n(registro.argumentos.begin(), chamada.numeroArgumentos, chamada.argumentos.begin());
  chamada.temTexto = registro.temTexto;
  chamada.texto = registro.texto;
  chamada.tamanhoTexto = static_cast<int>(registro.texto.size());
  chamada.resultado = registro.resultado;
  return chamada;
}

int TerminalDoRegistro(const formato::Registro& registro) {
  return registro.argumentos.empty() ? -1 : registro.argumentos[0];
}

// The terminal a recorded call names; -1 for the calls that name none.
int Dono(const formato::Registro& registro) {
  return NomeiaTerminal(static_cast<KovaSimFuncao>(registro.funcao)) ? TerminalDoRegistro(registro) : -1;
}

bool EhLeitura(const formato::Registro& registro) { return registro.funcao == KovaSim_LerBuffer; }

// A read that gave a byte: what a terminal sent.
bool EhByte(const formato::Registro& registro) {
  return EhLeitura(registro) && registro.resultado != 0 && registro.repeticoes <= 1;
}

std::string Numero(double valor) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.1f", valor);
  return texto;
}

}  // namespace

// Takes "imediata" or a factor above 0 and up to 1e6, with a comma or a point: "2,5" gives 2.5.
// The whole text must be the number, so "2x" is refused, and !(fator > 0) refuses NaN along with 0
// and negatives.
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

// Sorts the recording into what the answers need: filas_ in file order for matching calls,
// ancoras_ and leituras_ in order of time for placing reads, and bytes_ with the moment each byte
// falls due. The vectors run parallel to the records, one element for each.
Reproducao::Reproducao(formato::Gravacao gravacao, Ritmo ritmo, std::uint32_t agora)
    : gravacao_(std::move(gravacao)), ritmo_(ritmo), inicio_(agora) {
  // A factor of zero or NaN would spoil the division in LerBuffer, so such a pace becomes the
  // immediate one.
  if (!(ritmo_.fator > 0)) ritmo_.imediata = true;
  const auto& registros = gravacao_.registros;
  estados_.assign(registros.size(), Estado::kPendente);
  aposVazia_.assign(registros.size(), false);
  quando_.assign(registros.size(), 0);
  numeros_.assign(registros.size(), 0);
  // Per thread: the calls other than reads since its last empty read; none
  // when its last read gave a byte.
  std::map<std::uint32_t, std::size_t> desdeVazia;
  for (std::size_t i = 0; i < registros.size(); ++i) {
    const formato::Registro& registro = registros[i];
    const int terminal = TerminalDoRegistro(registro);
    if (EhLeitura(registro)) {
      leituras_[terminal].push_back(i);
      auto& fila = bytes_[terminal];
      if (EhByte(registro)) {
        // The anchor and the delay are filled in further down, once every anchor is known and
        // sorted.
        fila.push_back({i, -1, 0});
        desdeVazia.erase(registro.thread);
      } else {
        estados_[i] = Estado::kFeita;  // reads that found nothing stand for time only
        desdeVazia[registro.thread] = 0;
      }
      continue;
    }
    if (const auto vazia = desdeVazia.find(registro.thread); vazia != desdeVazia.end()) {
      // Marks the calls that closely follow an empty read on their own thread, up to
      // kChamadasPorCiclo - 1 of them. RepeteOCiclo lets the program make such a call again, as
      // part of a polling loop.
      aposVazia_[i] = ++vazia->second < formato::Series::kChamadasPorCiclo;
    }
    // One queue for each function and terminal: calls on different terminals may interleave
    // otherwise than in the recording without counting as a divergence.
    filas_[{registro.funcao, Dono(registro)}].registros.push_back(i);
    if (registro.repeticoes > 1) {
      estados_[i] = Estado::kCiclo;  // idle polling: time, not an anchor
    } else {
      ancoras_[Dono(registro)].push_back(i);
    }
  }
  // A thread's idle run is written when it ends, after other threads' later
  // lines: what stands before what is the recorded time.
  const auto antes = [this](std::size_t a, std::size_t b) { return ChaveDe(a) < ChaveDe(b); };
  for (auto& [dono, lista] : ancoras_) std::sort(lista.begin(), lista.end(), antes);
  for (auto& [terminal, lista] : leituras_) std::sort(lista.begin(), lista.end(), antes);
  for (auto& [terminal, fila] : bytes_) {
    std::stable_sort(fila.begin(), fila.end(), [&](const Byte& a, const Byte& b) { return antes(a.registro, b.registro); });
    for (Byte& byte : fila) {
      // A byte hangs from the last call recorded before it on its terminal, or on none, and keeps
      // its distance from it. With the anchor at 1200 ms and the byte at 1350, atraso is 150. So a
      // slower or faster program still gets the byte that long after its own call.
      byte.ancora = AncoraAntes(terminal, byte.registro);
      const double base = byte.ancora >= 0 ? registros[static_cast<std::size_t>(byte.ancora)].milissegundos : 0;
      byte.atraso = std::max(registros[byte.registro].milissegundos - base, 0.0);
    }
  }
}

// The order of the recording: by time, and by place in the file when two lines share a time, so
// that no two records compare equal. The sorts and the binary searches over anchors and reads rely
// on this same key.
Reproducao::Chave Reproducao::ChaveDe(std::size_t registro) const {
  return {gravacao_.registros[registro].milissegundos, registro};
}

// Looks in two lists, the terminal's own calls and those that name no terminal (-1), since opening
// or closing the communication bears on every terminal. The later of the two candidates wins; -1
// when neither list has one before the record.
long Reproducao::AncoraAntes(int terminal, std::size_t registro) const {
  const Chave chave = ChaveDe(registro);
  long ancora = -1;
  for (const int dono : {terminal, -1}) {
    const auto lista = ancoras_.find(dono);
    if (lista == ancoras_.end()) continue;
    const auto depois = std::lower_bound(lista->second.begin(), lista->second.end(), chave,
                                         [this](std::size_t i, const Chave& c) { return ChaveDe(i) < c; });
    if (depois == lista->second.begin()) continue;
    const std::size_t candidata = *std::prev(depois);
    if (ancora < 0 || ChaveDe(static_cast<std::size_t>(ancora)) < ChaveDe(candidata)) ancora = static_cast<long>(candidata);
  }
  return ancora;
}

// The furthest record reached, in order of time, by the calls on this terminal or by those that
// name none; -1 before either.
long Reproducao::Lugar(int terminal) const {
  long lugar = -1;
  for (const int dono : {terminal, -1}) {
    const auto feito = lugares_.find(dono);
    if (feito == lugares_.end()) continue;
    if (lugar < 0 || ChaveDe(static_cast<std::size_t>(lugar)) < ChaveDe(static_cast<std::size_t>(feito->second)))
      lugar = feito->second;
  }
  return lugar;
}

// Whether the recording has a read of this terminal between the place the program has reached and
// the anchor. If so, a read made now may be that one, and the anchor is simply still to come; if
// not, the program has gone past the anchor without making it.
bool Reproducao::LidaAntes(int terminal, std::size_t ancora) const {
  const auto& registros = gravacao_.registros;
  const auto leituras = leituras_.find(terminal);
  if (leituras == leituras_.end()) return false;
  const auto& lista = leituras->second;
  const long lugar = Lugar(terminal);
  auto primeira = lista.begin();
  if (lugar >= 0) {
    auto desde = static_cast<std::size_t>(lugar);
    if (registros[desde].repeticoes > 1) {
      // A program still repeating the idle cycle it reached reads in it: the
      // cycle's read, the first of its lines, counts as after the place.
      const std::uint32_t thread = registros[desde].thread;
      // Steps back over the neighbouring repeated lines of the same thread, at most
      // kChamadasPorCiclo - 1 of them, to reach the start of the cycle.
      for (std::size_t passos = 1; passos < formato::Series::kChamadasPorCiclo && desde > 0 &&
                                   registros[desde - 1].repeticoes > 1 && registros[desde - 1].thread == thread;
           ++passos)
        --desde;
      primeira = std::lower_bound(lista.begin(), lista.end(), ChaveDe(desde),
                                  [this](std::size_t i, const Chave& c) { return ChaveDe(i) < c; });
    } else {
      primeira = std::upper_bound(lista.begin(), lista.end(), ChaveDe(desde),
                                  [this](const Chave& c, std::size_t i) { return c < ChaveDe(i); });
    }
  }
  return primeira != lista.end() && ChaveDe(*primeira) < ChaveDe(ancora);
}

// Answers a read with the terminal's next byte if it is due, else with 0. Returns nothing when the
// recording never reads this terminal, which counts as a divergence and leaves the answer to the
// caller. A read that finds nothing is no divergence, since the number of empty reads depends on
// the program's speed.
std::optional<int> Reproducao::LerBuffer(int terminal, std::uint32_t thread, std::uint32_t agora) {
  ++numero_;
  const auto lida = bytes_.find(terminal);
  if (lida == bytes_.end()) {
    ++desviadas_;
    std::string feita = "LerBuffer(" + std::to_string(terminal) + ")";
    Anota(Tipo::kSemGravacao, alcance_, feita);
    Lembra(std::move(feita));
    return std::nullopt;
  }
  ++conferidas_;
  int byte = 0;
  auto& fila = lida->second;
  if (!fila.empty()) {
    const Byte proximo = fila.front();
    if (proximo.ancora >= 0 && estados_[proximo.ancora] == Estado::kPendente &&
        !LidaAntes(terminal, static_cast<std::size_t>(proximo.ancora))) {
      // The recording reads this terminal only after the anchor: a read here
      // stands where the program skipped it.
      SaltaAte(terminal, static_cast<std::size_t>(proximo.ancora), agora);
    }
    // Still pending here means that the call the byte follows has yet to be made, so the byte
    // waits, however late it is.
    if (proximo.ancora < 0 || estados_[proximo.ancora] != Estado::kPendente) {
      // Due at the anchor's moment in this run plus the recorded delay divided by the pace: an
      // anchor made at 5000 with a delay of 150 gives 5075 at factor 2, and 5000 at the immediate
      // pace. Without an anchor the count starts at the replay's start.
      const double base = proximo.ancora >= 0 ? quando_[proximo.ancora] : inicio_;
      const double devido = ritmo_.imediata ? base : base + proximo.atraso / ritmo_.fator;
      if (agora >= devido) {
        byte = gravacao_.registros[proximo.registro].resultado;
        Usa(proximo.registro, Estado::kFeita, agora);
        fila.pop_front();
      }
    }
  }
  // RepeteOCiclo compares this number with that of the last matched call, to see that a read came
  // in between.
  if (byte == 0) vazias_[thread] = numero_;
  Chamada chamada;
  chamada.funcao = KovaSim_LerBuffer;
  chamada.numeroArgumentos = 1;
  chamada.argumentos[0] = terminal;
  chamada.resultado = byte;
  Lembra(TextoDaChamada(chamada));
  return byte;
}

// Finds the recorded twin of a call other than a read and gives its result. A call that diverges
// keeps the result it came with, the simulation's, so the program can go on.
int Reproducao::Atende(const Chamada& chamada, std::string_view textoInteiro, std::uint32_t agora) {
  ++numero_;
  const int terminal = NomeiaTerminal(chamada.funcao) ? chamada.argumentos[0] : -1;
  int resultado = chamada.resultado;
  const auto encontrada = filas_.find({chamada.funcao, terminal});
  if (encontrada == filas_.end()) {
    ++desviadas_;
    Anota(Tipo::kSemGravacao, alcance_, TextoDaChamada(chamada));
  } else {
    Fila& fila = encontrada->second;
    const auto& registros = gravacao_.registros;
    const auto estado = [&](std::size_t j) { return estados_[fila.registros[j]]; };
    // Lines already settled leave the head for good. A cycle line stops the advance although it
    // may have matched before, because it can match again.
    while (fila.cabeca < fila.registros.size() && estado(fila.cabeca) != Estado::kPendente &&
           estado(fila.cabeca) != Estado::kCiclo)
      ++fila.cabeca;
    // The recorded twin: at the head (idle cycles passed over), the line the
    // program repeats after an empty read, or a few lines further.
    const std::size_t fim = std::min(fila.registros.size(), fila.cabeca + kBusca);
    std::size_t igual = fim;
    std::size_t primeiraPendente = fim;
    // Notes the first equal line and the first pending one. An equal line with no pending one
    // before it counts as at the head: with a cycle line A and then a pending B, a call B matches
    // at once. With A pending too, B would mean that A was skipped.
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
    // The order of the cases matters. When a match would skip pending lines, a repetition of the
    // last matched call is tried first; otherwise one extra call could pair with an equal line
    // further on and mark those between as never made.
    if (naCabeca || (!repete && !aMais && igual != fim)) {
      resultado = Confere(fila, igual, chamada.thread, agora);
    } else if (repete) {
      ++conferidas_;
      // Moves the mark forward, so that the next repetition needs a new empty read before it.
      fila.numeroDaUltima = numero_;
      resultado = registros[static_cast<std::size_t>(fila.ultima)].resultado;
    } else if (aMais) {
      ++desviadas_;
      Anota(Tipo::kAMais, fila.ultima, TextoDaChamada(chamada));
    } else if (primeiraPendente != fim) {
      ++desviadas_;
      const std::size_t gravada = fila.registros[primeiraPendente];
      // The pending line is used up by the call that came in its place, so one wrong argument
      // costs one divergence and the next call is compared with the next line.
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

// Settles the call on line j of its queue. Pending lines before j become skipped and are noted as
// never made; cycle lines passed over are not, since they stand for idle time.
int Reproducao::Confere(Fila& fila, std::size_t j, std::uint32_t thread, std::uint32_t agora) {
  for (std::size_t passada = fila.cabeca; passada < j; ++passada) {
    const std::size_t registro = fila.registros[passada];
    if (estados_[registro] != Estado::kPendente) continue;
    estados_[registro] = Estado::kSaltada;
    Anota(Tipo::kNuncaFeita, static_cast<long>(registro), {});
  }
  ++conferidas_;
  const std::size_t gravada = fila.registros[j];
  const bool ciclo = estados_[gravada] == Estado::kCiclo;
  Usa(gravada, ciclo ? Estado::kCiclo : Estado::kFeita, agora);
  // A cycle line stays at the head so that the program can go round it as often as it likes; a
  // single line is left behind.
  fila.cabeca = ciclo ? j : j + 1;
  fila.ultima = static_cast<long>(gravada);
  fila.threadDaUltima = thread;
  fila.numeroDaUltima = numero_;
  return gravacao_.registros[gravada].resultado;
}

// Whether the call is one more turn of a polling loop: same thread, same call as the last match,
// that line recorded as a cycle or just after an empty read, and an empty read on the thread
// since. After a match at call 40 and an empty read at 41, the same call at 42 repeats the cycle;
// at 43, with no read between, it does not.
bool Reproducao::RepeteOCiclo(const Fila& fila, const Chamada& chamada, std::string_view texto) const {
  if (fila.ultima < 0 || fila.threadDaUltima != chamada.thread) return false;
  const auto ultima = static_cast<std::size_t>(fila.ultima);
  if (estados_[ultima] != Estado::kCiclo && !aposVazia_[ultima]) return false;
  const auto vazia = vazias_.find(chamada.thread);
  return vazia != vazias_.end() && vazia->second > fila.numeroDaUltima &&
         Iguais(gravacao_.registros[ultima], chamada, texto);
}

bool Reproducao::Iguais(const formato::Registro& gravado, const Chamada& chamada, std::string_view texto) const {
  if (gravado.argumentos.size() != static_cast<std::size_t>(chamada.numeroArgumentos)) return false;
  const bool oculta = gravacao_.cabecalho.oculta;
  for (std::size_t i = 0; i < gravado.argumentos.size(); ++i) {
    const int feito = chamada.argumentos[i];
    // In a hidden recording the arguments were altered before being kept, so the program's
    // argument goes through the same change before the two are compared.
    if (gravado.argumentos[i] != (oculta ? formato::ArgumentoOculto(gravado.funcao, i, feito) : feito)) return false;
  }
  if (!gravado.temTexto) return true;
  // A hidden text keeps only its length.
  return gravacao_.cabecalho.oculta ? gravado.texto.size() == texto.size() : gravado.texto == texto;
}

// Besides the state, keeps when the record was used, from which the bytes anchored on it are
// timed, and by which call, from which Desvios places the calls never made.
void Reproducao::Usa(std::size_t registro, Estado estado, std::uint32_t agora) {
  estados_[registro] = estado;
  quando_[registro] = agora;
  numeros_[registro] = numero_;
  Alcanca(registro);
}

void Reproducao::Alcanca(std::size_t registro) {
  // Two measures of progress: alcance_ is the furthest record by position in the file, for the
  // line shown to the user, while lugares_ holds the furthest by recorded time for each terminal,
  // with -1 for calls that name none. They differ where a line was written after later ones.
  alcance_ = std::max(alcance_, static_cast<long>(registro));
  long& lugar = lugares_.try_emplace(Dono(gravacao_.registros[registro]), -1).first->second;
  if (lugar < 0 || ChaveDe(static_cast<std::size_t>(lugar)) < ChaveDe(registro)) lugar = static_cast<long>(registro);
}

// Gives up the pending anchors from the terminal's place up to and including this one. They take
// the present moment as theirs, so the bytes that hang from them count their delay from now
// instead of waiting for a call that was passed by.
void Reproducao::SaltaAte(int terminal, std::size_t ancora, std::uint32_t agora) {
  const auto salta = [&](std::size_t registro) {
    if (estados_[registro] != Estado::kPendente) return;
    estados_[registro] = Estado::kSaltada;
    quando_[registro] = agora;
    Anota(Tipo::kNuncaFeita, static_cast<long>(registro), {});
  };
  const long lugar = Lugar(terminal);
  for (const int dono : {terminal, -1}) {
    const auto lista = ancoras_.find(dono);
    if (lista == ancoras_.end()) continue;
    auto i = lista->second.begin();
    if (lugar >= 0)
      i = std::upper_bound(i, lista->second.end(), ChaveDe(static_cast<std::size_t>(lugar)),
                           [this](const Chave& c, std::size_t j) { return c < ChaveDe(j); });
    for (; i != lista->second.end() && ChaveDe(*i) < ChaveDe(ancora); ++i) salta(*i);
  }
  salta(ancora);
  Alcanca(ancora);
}

void Reproducao::Anota(Tipo tipo, long registro, std::string feita) {
  ++anotados_;
  if (desvios_.size() < kDesviosDescritos) desvios_.push_back({numero_, tipo, registro, std::move(feita)});
}

void Reproducao::Lembra(std::string texto) {
  // A text equal to the last one kept adds to its count, so a long stretch of identical polling
  // takes up one entry.
  if (!feitas_.empty() && feitas_.back().texto == texto) {
    ++feitas_.back().vezes;
    return;
  }
  if (feitas_.size() < kLembradas) feitas_.push_back({numero_, std::move(texto), 1});
}

// Adds to the divergences noted so far the records before `ate` that are still pending. While the
// replay runs, `ate` is just past the place reached, so that calls still to come are not blamed;
// the final report passes the whole length.
std::vector<Reproducao::Desvio> Reproducao::Desvios(std::size_t ate) const {
  std::vector<Desvio> desvios = desvios_;
  // A recorded call never made stands where the program made the first
  // recorded call after it (or after the program's last call).
  std::uint64_t seguinte = numero_ + 1;
  std::vector<Desvio> nuncaFeitas;
  for (std::size_t i = estados_.size(); i-- > 0;) {
    // Going backwards, seguinte is the number of the program's call that used the nearest later
    // record. If record 3 was used by call 7 and record 2 is pending, record 2 is placed at call
    // 7.
    if (numeros_[i] != 0) seguinte = numeros_[i];
    if (i < ate && estados_[i] == Estado::kPendente) nuncaFeitas.push_back({seguinte, Tipo::kNuncaFeita, static_cast<long>(i), {}});
  }
  // Collected from the end, so inserted in reverse to return to file order, which the stable sort
  // then keeps among equals.
  desvios.insert(desvios.end(), nuncaFeitas.rbegin(), nuncaFeitas.rend());
  std::stable_sort(desvios.begin(), desvios.end(), [](const Desvio& a, const Desvio& b) {
    if (a.numero != b.numero) return a.numero < b.numero;
    // Calls never made come before the call that stands in their place.
    return a.tipo == Tipo::kNuncaFeita && b.tipo != Tipo::kNuncaFeita;
  });
  return desvios;
}

std::uint64_t Reproducao::NaoUsadas(std::size_t ate) const {
  std::uint64_t naoUsadas = 0;
  for (std::size_t i = 0; i < estados_.size(); ++i) {
    // A skipped record counts wherever it lies, since the program has already gone past it; a
    // pending one counts only before `ate`.
    if (estados_[i] == Estado::kSaltada || (i < ate && estados_[i] == Estado::kPendente)) ++naoUsadas;
  }
  return naoUsadas;
}

SituacaoDaReproducao Reproducao::Situacao() const {
  SituacaoDaReproducao situacao;
  situacao.linha = alcance_ >= 0 ? Linha(static_cast<std::size_t>(alcance_)) : 0;
  situacao.linhas = gravacao_.registros.size() + 1;
  situacao.conferidas = conferidas_;
  situacao.desviadas = desviadas_;
  // With nothing reached alcance_ is -1, so this is 0 and no pending record counts.
  const auto ate = static_cast<std::size_t>(alcance_ + 1);
  situacao.naoUsadas = NaoUsadas(ate);
  const auto desvios = Desvios(ate);
  if (!desvios.empty()) situacao.primeiroDesvio = ResumoDoDesvio(desvios.front());
  return situacao;
}

// Stricter than having no divergence so far: a recorded call or byte left unused at the end also
// counts against the run.
bool Reproducao::SemDesvios() const { return desviadas_ == 0 && NaoUsadas(estados_.size()) == 0; }

std::string Reproducao::TextoDoRegistro(std::size_t registro) const {
  const formato::Registro& gravado = gravacao_.registros[registro];
  std::string texto = TextoDaChamada(ChamadaDoRegistro(gravado));
  if (gravado.repeticoes > 1)
    texto += " \xD7 " + std::to_string(gravado.repeticoes) + " em " + Numero(gravado.duracao) + " ms";
  return texto;
}

std::string Reproducao::ResumoDoDesvio(const Desvio& desvio) const {
  std::string texto = "chamada n\xBA " + std::to_string(desvio.numero) + ": ";
  switch (desvio.tipo) {
    case Tipo::kOutrosArgumentos:
      return texto + "veio " + desvio.feita + " onde a linha " + std::to_string(Linha(desvio.registro)) +
             " tem " + TextoDoRegistro(desvio.registro);
    case Tipo::kSemGravacao:
      return texto + "veio " + desvio.feita + ", que a grava\xE7\xE3o n\xE3o tem";
    case Tipo::kAMais:
      return texto + "veio " + desvio.feita + " a mais, outra vez como a linha " +
             std::to_string(Linha(desvio.registro)) + ", gravada uma vez";
    case Tipo::kNuncaFeita:
      break;
  }
  const bool byte = EhByte(gravacao_.registros[desvio.registro]);
  return texto + (byte ? "o programa n\xE3o leu " : "o programa n\xE3o fez ") + TextoDoRegistro(desvio.registro) +
         " (linha " + std::to_string(Linha(desvio.registro)) + ")";
}

void Reproducao::DescreveDesvio(const Desvio& desvio, std::string& texto) const {
  // Indexed by the value of Tipo, so the titles must stand in the order of its enumerators.
  static constexpr std::string_view kTitulos[] = {
      "a chamada veio com outros argumentos",
      "chamada que a grava\xE7\xE3o n\xE3o tem",
      "chamada gravada que o programa n\xE3o fez",
      "chamada a mais: o programa repetiu uma chamada gravada uma vez",
  };
  texto += "Primeiro desvio, na chamada n\xBA " + std::to_string(desvio.numero) + " do programa: ";
  texto += kTitulos[static_cast<int>(desvio.tipo)];
  texto += "\r\n";
  // For a call the recording lacks, registro is the place reached, not a twin, and is -1 when
  // nothing had been reached.
  const bool temGravada = desvio.tipo != Tipo::kSemGravacao && desvio.registro >= 0;
  texto += "  Gravada: ";
  texto += temGravada ? TextoDoRegistro(desvio.registro) + " (linha " + std::to_string(Linha(desvio.registro)) + ")"
                      : std::string("nada");
  texto += "\r\n  Veio:    " + (desvio.feita.empty() ? std::string("nada") : desvio.feita) + "\r\n";

  const long total = static_cast<long>(gravacao_.registros.size());
  if (total > 0) {
    // Around the recorded call concerned, or just past the place reached.
    const long centro = temGravada ? desvio.registro : std::min(desvio.registro + 1, total - 1);
    texto += "  Na grava\xE7\xE3o, em volta:\r\n";
    for (long i = std::max(centro - kEmVolta, 0L); i <= std::min(centro + kEmVolta, total - 1); ++i) {
      texto += (temGravada && i == desvio.registro) ? "    > " : "      ";
      texto += "linha " + std::to_string(Linha(i)) + "  " + TextoDoRegistro(i) + "\r\n";
    }
  }

  // feitas_ is in rising order of number, so a binary search finds the first entry at or after the
  // divergence; up to kAntes entries before it are shown.
  const auto depois = std::lower_bound(feitas_.begin(), feitas_.end(), desvio.numero,
                                       [](const Feita& feita, std::uint64_t numero) { return feita.numero < numero; });
  const auto antes = depois - std::min<std::ptrdiff_t>(depois - feitas_.begin(), kAntes);
  if (antes != depois) {
    texto += "  O programa, logo antes:\r\n";
    for (auto feita = antes; feita != depois; ++feita) {
      // A run may go on past the divergence, so it is cut just before it: five calls from number
      // 10 on, with the divergence at 12, show as 10 to 11.
      const std::uint64_t ultima = std::min(feita->numero + feita->vezes - 1, desvio.numero - 1);
      const bool repetida = ultima > feita->numero;
      texto += "      n\xBA ";
      texto += std::to_string(feita->numero);
      if (repetida) texto.append("\x96").append(std::to_string(ultima));
      texto.append("  ").append(feita->texto);
      if (repetida) texto.append(" \xD7 ").append(std::to_string(ultima - feita->numero + 1));
      texto += "\r\n";
    }
  }
}

std::string Reproducao::Relatorio(std::string_view nomeDaGravacao) const {
  const auto desvios = Desvios(estados_.size());
  const bool semDesvios = SemDesvios();
  std::string texto(semDesvios ? kSemDesvios : kComDesvios);
  texto += ": ";
  texto += nomeDaGravacao;
  texto += "\r\n";
  if (!desvios.empty()) {
    texto += "\r\n";
    DescreveDesvio(desvios.front(), texto);
    if (desvios.size() > 1) {
      texto += "\r\nOutros desvios:\r\n";
      // One more than the limit, because the first divergence is described above and is not part
      // of this list.
      const std::size_t listados = std::min(desvios.size(), kOutrosListados + 1);
      for (std::size_t i = 1; i < listados; ++i) texto += "  " + ResumoDoDesvio(desvios[i]) + "\r\n";
      // Those noted past kDesviosDescritos were counted only.
      const std::uint64_t todos = anotados_ + (desvios.size() - desvios_.size());
      if (todos > listados) {
        const std::uint64_t mais = todos - listados;
        texto += "  e mais " + std::to_string(mais) + (mais == 1 ? " desvio" : " desvios") + "\r\n";
      }
    }
    texto += "\r\n";
  }
  texto += "Conferidas: " + std::to_string(conferidas_) + " \xB7 desviadas: " + std::to_string(desviadas_) +
           " \xB7 n\xE3o usadas: " + std::to_string(NaoUsadas(estados_.size())) + "\r\n";
  return texto;
}

}  // namespace kova
