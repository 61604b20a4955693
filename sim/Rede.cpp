// The network's rules: which calls reach a terminal, what each library
// function does to the state, and the trace every call leaves.
#include "Rede.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

namespace kova {
namespace {

void EsperaOcupada(std::uint32_t microssegundos) {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::microseconds(microssegundos);
  while (std::chrono::steady_clock::now() < fim) {
  }
}

}  // namespace

Rede::Rede(Relogio relogio, std::size_t limiteChamadas, Espera espera, std::unique_ptr<Fechadura> fechadura,
           QualThread qualThread, std::unique_ptr<Fechadura> linha)
    : fechadura_(std::make_unique<FechaduraAvisada>(fechadura ? std::move(fechadura) : FechaduraPadrao(), alteracoes_,
                                                    aviso_)),
      linha_(linha ? std::move(linha) : FechaduraPadrao()),
      relogio_(std::move(relogio)),
      qualThread_(std::move(qualThread)),
      limiteChamadas_(std::max<std::size_t>(limiteChamadas, 1)),
      espera_(espera ? std::move(espera) : Espera(EsperaOcupada)) {
  Reinicia();
}

Rede::~Rede() = default;

void Rede::Reinicia() {
  custoChamada_ = 0;
  aberta_ = false;
  protocolo_ = device::kProtocoloStxEtx;
  terminais_.clear();
  for (int numero = 0; numero < kTerminaisPadrao; ++numero) terminais_[numero].DefinePresente(true);
  recusaSerial_ = 0;
  std::deque<Chamada>().swap(chamadas_);  // gives the memory back
  LimpaIndices();
  ultimoTerminal_ = -1;
  EncerraAtendente();
  ++reinicios_;
  ++alteracoes_;
}

Rede::Travamento Rede::EntraNaLinha() {
  const std::uint32_t custo = custoChamada_;
  if (custo == 0) {
    // Taken without waiting, so this thread may keep the network's lock.
    Travamento linha(*linha_, std::try_to_lock);
    if (linha.owns_lock()) return linha;
  }
  // Never wait for the line while holding the network's lock: whoever is
  // on it takes the network's lock next.
  const int niveis = fechadura_->SoltaTudo();
  Travamento linha(*linha_);
  if (custo > 0) espera_(custo);
  fechadura_->Retoma(niveis);
  return linha;
}

void Rede::Indexa(const Chamada& chamada, std::uint64_t numero) {
  numerosPorFuncao_[chamada.funcao].push_back(numero);
  if (NomeiaTerminal(chamada.funcao)) numerosPorTerminal_[{chamada.funcao, chamada.argumentos[0]}].push_back(numero);
}

// The journal's oldest call leaves: it is the first number of its indexes.
void Rede::Desindexa(const Chamada& chamada) {
  numerosPorFuncao_[chamada.funcao].pop_front();
  if (!NomeiaTerminal(chamada.funcao)) return;
  const auto indice = numerosPorTerminal_.find({chamada.funcao, chamada.argumentos[0]});
  indice->second.pop_front();
  if (indice->second.empty()) numerosPorTerminal_.erase(indice);
}

void Rede::LimpaIndices() {
  for (auto& numeros : numerosPorFuncao_) std::deque<std::uint64_t>().swap(numeros);
  numerosPorTerminal_.clear();
}

std::uint64_t Rede::Conta(std::optional<KovaSimFuncao> funcao, std::optional<int> terminal, std::uint64_t desde) const {
  const auto desdeNos = [desde](const std::deque<std::uint64_t>& numeros) -> std::uint64_t {
    return static_cast<std::uint64_t>(numeros.end() - std::lower_bound(numeros.begin(), numeros.end(), desde));
  };
  const auto doTerminal = [&](KovaSimFuncao qual) -> std::uint64_t {
    if (!NomeiaTerminal(qual)) return 0;
    const auto indice = numerosPorTerminal_.find({qual, *terminal});
    return indice == numerosPorTerminal_.end() ? 0 : desdeNos(indice->second);
  };
  if (funcao && (*funcao < KovaSim_IniciaComunicacao || *funcao > KovaSim_LeituraCodigoBarras)) return 0;
  if (funcao && terminal) return doTerminal(*funcao);
  if (funcao) return desdeNos(numerosPorFuncao_[*funcao]);
  if (terminal) {
    std::uint64_t contagem = 0;
    for (int qual = KovaSim_IniciaComunicacao; qual <= KovaSim_LeituraCodigoBarras; ++qual)
      contagem += doTerminal(static_cast<KovaSimFuncao>(qual));
    return contagem;
  }
  const std::uint64_t primeira = PrimeiraChamada();
  return desde <= primeira ? chamadas_.size() : chamadas_.size() - std::min<std::uint64_t>(desde - primeira, chamadas_.size());
}

void Rede::PoeAtendente(std::unique_ptr<Atendente> atendente, AoEncerrarAtendente aoEncerrar) {
  EncerraAtendente();
  atendente_ = std::move(atendente);
  aoEncerrar_ = std::move(aoEncerrar);
  marcasDoAtendente_.clear();
  for (const auto& [numero, terminal] : terminais_) marcasDoAtendente_[numero] = terminal.Enfileiradas();
  ++alteracoes_;
}

void Rede::EncerraAtendente() {
  if (!atendente_) return;
  // Taken out first, so that whatever aoEncerrar does finds none.
  const std::unique_ptr<Atendente> encerrado = std::move(atendente_);
  const AoEncerrarAtendente aoEncerrar = std::move(aoEncerrar_);
  aoEncerrar_ = {};
  for (auto& [numero, terminal] : terminais_) {
    const auto marca = marcasDoAtendente_.find(numero);
    terminal.DescartaDesde(marca != marcasDoAtendente_.end() ? marca->second : 0);
  }
  marcasDoAtendente_.clear();
  if (aoEncerrar) aoEncerrar(*encerrado);
  ++alteracoes_;
}

bool NomeiaTerminal(KovaSimFuncao funcao) {
  return funcao != KovaSim_IniciaComunicacao && funcao != KovaSim_FechaComunicacao &&
         funcao != KovaSim_SelecionaProtocolo;
}

Terminal& Rede::Obtem(int terminal) { return terminais_[terminal]; }

const Terminal& Rede::Consulta(int terminal) const {
  static const Terminal kNaCarga;
  const auto encontrado = terminais_.find(terminal);
  return encontrado == terminais_.end() ? kNaCarga : encontrado->second;
}

Terminal* Rede::QueAtende(int terminal) {
  if (!aberta_) return nullptr;
  const auto encontrado = terminais_.find(terminal);
  if (encontrado == terminais_.end() || !encontrado->second.Presente()) return nullptr;
  return &encontrado->second;
}

int Rede::Registra(KovaSimFuncao funcao, std::initializer_list<int> argumentos, int resultado) {
  Chamada chamada;
  chamada.funcao = funcao;
  chamada.numeroArgumentos = static_cast<int>(std::min(argumentos.size(), chamada.argumentos.size()));
  std::copy_n(argumentos.begin(), chamada.numeroArgumentos, chamada.argumentos.begin());
  chamada.resultado = resultado;
  return Registra(std::move(chamada));
}

// Every library call comes through here once. The answerer in progress
// sees every call; a read it answered itself before the simulation took
// anything from a queue (see LerBuffer) it sees with its own byte.
int Rede::Registra(Chamada chamada, std::string_view textoInteiro) {
  chamada.milissegundos = Agora();
  chamada.thread = Thread();
  if (atendente_)
    chamada.resultado = atendente_->Atende(chamada, textoInteiro, static_cast<std::uint32_t>(chamada.milissegundos));
  if (NomeiaTerminal(chamada.funcao)) ultimoTerminal_ = chamada.argumentos[0];
  ++totalChamadas_;
  if (chamadas_.size() >= limiteChamadas_) {
    Desindexa(chamadas_.front());
    chamadas_.pop_front();
  }
  const int resultado = chamada.resultado;
  Indexa(chamada, totalChamadas_);
  chamadas_.push_back(std::move(chamada));
  ++alteracoes_;
  return resultado;
}

void Rede::LimpaChamadas() {
  std::deque<Chamada>().swap(chamadas_);
  LimpaIndices();
  ++alteracoes_;
}

int Rede::IniciaComunicacao() {
  const Travamento vez = EntraNaLinha();
  Antes();
  aberta_ = true;
  return Registra(KovaSim_IniciaComunicacao, {}, 1);
}

int Rede::FechaComunicacao() {
  const Travamento vez = EntraNaLinha();
  Antes();
  aberta_ = false;
  return Registra(KovaSim_FechaComunicacao, {}, 1);
}

int Rede::SelecionaProtocolo(int protocolo) {
  const Travamento vez = EntraNaLinha();
  Antes();
  protocolo_ = protocolo;
  const bool conhecido = protocolo == device::kProtocoloStxEtx || protocolo == device::kProtocoloEsc;
  return Registra(KovaSim_SelecionaProtocolo, {protocolo}, conhecido ? 1 : 0);
}

template <typename Acao>
int Rede::NoTerminal(KovaSimFuncao funcao, std::initializer_list<int> argumentos, Acao acao) {
  const Travamento vez = EntraNaLinha();
  Antes();
  Terminal* atende = QueAtende(*argumentos.begin());
  const bool fez = atende != nullptr && acao(*atende);
  return Registra(funcao, argumentos, fez ? 1 : 0);
}

int Rede::LimpaDisplay(int terminal) {
  return NoTerminal(KovaSim_LimpaDisplay, {terminal}, [](Terminal& atende) { atende.LimpaDisplay(); return true; });
}

int Rede::EscreveDisplay(int terminal, const char* texto) {
  const Travamento vez = EntraNaLinha();
  Antes();
  const std::string_view inteiro = texto != nullptr ? std::string_view(texto) : std::string_view();
  Terminal* atende = QueAtende(terminal);
  if (atende != nullptr) atende->EscreveDisplay(inteiro);

  Chamada chamada;
  chamada.funcao = KovaSim_EscreveDisplay;
  chamada.numeroArgumentos = 1;
  chamada.argumentos[0] = terminal;
  chamada.temTexto = true;
  chamada.tamanhoTexto = static_cast<int>(std::min<std::size_t>(inteiro.size(), INT_MAX));
  chamada.texto = inteiro.substr(0, kTamanhoTextoRegistrado);
  chamada.resultado = atende != nullptr && !inteiro.empty() ? 1 : 0;
  return Registra(std::move(chamada), inteiro);
}

int Rede::PosicionaCursor(int terminal, int linha, int coluna) {
  return NoTerminal(KovaSim_PosicionaCursor, {terminal, linha, coluna},
                    [&](Terminal& atende) { return atende.PosicionaCursor(linha, coluna); });
}

int Rede::LerBuffer(int terminal) {
  const Travamento vez = EntraNaLinha();
  Antes();
  if (atendente_) {
    if (const auto byte = atendente_->LerBuffer(terminal, Thread(), AgoraEmMilissegundos()))
      return Registra(KovaSim_LerBuffer, {terminal}, *byte);
  }
  Terminal* atende = QueAtende(terminal);
  return Registra(KovaSim_LerBuffer, {terminal}, atende != nullptr ? atende->LerBuffer() : 0);
}

int Rede::EnviaSerial(int terminal, unsigned char dado, char porta) {
  const Travamento vez = EntraNaLinha();
  Antes();
  bool recusada = false;
  if (recusaSerial_ > 0 && --recusaSerial_ == 0) recusada = true;
  Terminal* atende = QueAtende(terminal);
  const bool aceita = !recusada && atende != nullptr && atende->EnviaSerial(dado, porta);
  return Registra(KovaSim_EnviaSerial, {terminal, dado, static_cast<unsigned char>(porta)}, aceita ? 1 : 0);
}

int Rede::VersaoFirmware(int terminal) {
  return NoTerminal(KovaSim_VersaoFirmware, {terminal},
                    [&](Terminal& atende) { atende.EnfileiraVersaoFirmware(terminal, protocolo_); return true; });
}

int Rede::ComandoGenerico(int terminal, int comando) {
  return NoTerminal(KovaSim_ComandoGenerico, {terminal, comando},
                    [&](Terminal& atende) { return atende.DefineEstiloCursor(comando); });
}

int Rede::LeituraCodigoBarras(int terminal) {
  return NoTerminal(KovaSim_LeituraCodigoBarras, {terminal}, [](Terminal& atende) { atende.ArmaLeitor(); return true; });
}

void Rede::DefinePresente(int terminal, bool presente) {
  Obtem(terminal).DefinePresente(presente);
  ++alteracoes_;
}

void Rede::EnfileiraBytes(int terminal, std::span<const unsigned char> bytes) {
  Obtem(terminal).EnfileiraBytes(bytes);
  ++alteracoes_;
}

void Rede::EnfileiraPausa(int terminal, int leituras) {
  Obtem(terminal).EnfileiraPausa(leituras);
  ++alteracoes_;
}

void Rede::DefineRuido(int terminal, int valor) {
  Obtem(terminal).DefineRuido(valor);
  ++alteracoes_;
}

bool Rede::Leitura(int terminal, std::string_view codigo) {
  const bool lida = Obtem(terminal).Leitura(codigo);
  ++alteracoes_;
  return lida;
}

bool Rede::TeclaEsc(int terminal) {
  const bool lida = Obtem(terminal).TeclaEsc();
  ++alteracoes_;
  return lida;
}

bool Rede::TimeoutLeitor(int terminal) {
  const bool lida = Obtem(terminal).TimeoutLeitor();
  ++alteracoes_;
  return lida;
}

void Rede::RecusaSerial(int enesima) {
  recusaSerial_ = std::max(enesima, 0);
  ++alteracoes_;
}

}  // namespace kova
