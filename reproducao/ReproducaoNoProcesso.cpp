// A replay started from a recording's file (read by LeituraDoArquivo.cpp),
// ended with its report written; the replay the environment asks for, and
// that replay going on across loads of the library in the process.
#include "ReproducaoNoProcesso.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <variant>

#include "Ambiente.h"
#include "Arquivo.h"
#include "CargaDaReproducao.h"
#include "CorridaDoAmbiente.h"
#include "EntreCargas.h"
#include "Gravacao.h"
#include "LeituraDoArquivo.h"
#include "LinhasGravadas.h"
#include "NomeDoArquivo.h"
#include "RedeDoProcesso.h"
#include "RelatorioEmCurso.h"
#include "Texto1252.h"
#include "TextoDoErro.h"
#include "Utf8.h"
#include "Vista.h"

namespace kova::reproducao {
namespace {

// The report of the replay in progress; empty when none runs.
std::string TextoEmCurso(const Rede& rede);

// Owned by the network's lock.
struct Estado {
  CorridaDoAmbiente corrida{kVariavelReproduz, Reproducao::kNaoReproduzida, L"n\u00e3o reproduz a grava\u00e7\u00e3o",
                            TextoEmCurso};
  bool ambienteTratado = false;      // this load had the replay the environment names (whatever came of it)
  bool doAmbiente = false;           // the replay in progress is that one
  std::uint64_t marcaDoArquivo = 0;  // of the recording's text, for the next load
  LONGLONG inicioDoRelogio = 0;      // the library's clock counts from it
};
Estado& EstadoNoProcesso() {
  static Estado estado;
  return estado;
}

std::string TextoEmCurso(const Rede& rede) {
  const Reproducao* emCurso = EmCurso(rede);
  return emCurso != nullptr ? emCurso->Relatorio(EstadoNoProcesso().corrida.Relatorio().Nome()) : std::string();
}

// What a load leaves the next one in the same process, after the clock's
// start: "-" when the replay the environment names was had here already
// (ended, or told it could not start), or "<mark> <section> <size>": the
// recording's text's mark and a section, which the next load closes,
// holding where the replay stands (Reproducao::Retrato).
constexpr const wchar_t* kVariavelContinua = L"KOVASIM_CONTINUA";
constexpr const wchar_t* kJaReproduzida = L"-";

// What the last unload in this process left, taken at this load.
const std::optional<win::Continuacao>& DaCargaAnterior() {
  static const std::optional<win::Continuacao> continuacao = win::RetomaContinuacao(kVariavelContinua);
  return continuacao;
}

// The bytes in a section of their own whose handle stays open for the next
// load; its part of the continuation, or empty when the system refuses.
std::wstring GuardaRetrato(const std::string& retrato) {
  const auto tamanho = static_cast<std::uint64_t>(retrato.size());
  win::Arquivo secao(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(tamanho >> 32),
                                        static_cast<DWORD>(tamanho), nullptr));
  if (!secao) return {};
  const win::Vista vista(MapViewOfFile(secao.get(), FILE_MAP_WRITE, 0, 0, retrato.size()));
  if (!vista) return {};
  std::memcpy(vista.get(), retrato.data(), retrato.size());
  return std::to_wstring(reinterpret_cast<std::uintptr_t>(secao.release())) + L' ' + std::to_wstring(tamanho);
}

// What GuardaRetrato kept, read where it lies: the recording's text's mark
// and the replay's place in the section's view, both gone with the object.
class RetratoGuardado {
 public:
  explicit RetratoGuardado(const std::wstring& dados) {
    wchar_t* fim = nullptr;
    marca_ = std::wcstoull(dados.c_str(), &fim, 10);
    const auto valor = static_cast<std::uintptr_t>(std::wcstoull(fim, &fim, 10));
    const std::uint64_t tamanho = std::wcstoull(fim, &fim, 10);
    if (*fim != L'\0' || valor == 0 || tamanho == 0 || tamanho > SIZE_MAX) return;
    secao_.reset(reinterpret_cast<HANDLE>(valor));
    vista_.reset(MapViewOfFile(secao_.get(), FILE_MAP_READ, 0, 0, static_cast<std::size_t>(tamanho)));
    if (vista_) bytes_ = std::string_view(static_cast<const char*>(vista_.get()), static_cast<std::size_t>(tamanho));
  }
  std::uint64_t Marca() const { return marca_; }
  // Empty when it could not be had.
  std::string_view Bytes() const { return bytes_; }

 private:
  std::uint64_t marca_ = 0;
  win::Arquivo secao_;
  win::Vista vista_;
  std::string_view bytes_;
};

std::string NomeDoArquivo(const std::wstring& caminho) { return win::DaJanela(win::NomeDoArquivo(caminho)); }

// The replay of the recording at `caminho`, its lines read piece by piece
// from its file (never whole in memory as text), ready to start, with the
// mark of its text, or why not; without the network's lock.
std::variant<std::unique_ptr<Reproducao>, std::wstring> Prepara(const std::wstring& caminho, const Ritmo& ritmo,
                                                                std::uint64_t& marca) {
  try {
    gravadas::Linhas linhas;
    LeituraDoArquivo lida;
    try {
      lida = LeArquivoDaGravacao(caminho, linhas, 1ULL << 30, &marca);
    } catch (const std::length_error&) {
      return L"N\u00e3o foi poss\u00edvel ler " + caminho + L": " + win::DeUtf8(std::string(kThreadsDemais)) + L".";
    }
    if (const auto* erro = std::get_if<ErroDoArquivo>(&lida)) {
      if (erro->codigo == ERROR_FILE_TOO_LARGE) return L"N\u00e3o foi poss\u00edvel ler " + caminho + L": arquivo grande demais.";
      return (erro->abrindo ? L"N\u00e3o foi poss\u00edvel abrir " : L"N\u00e3o foi poss\u00edvel ler ") + caminho + L": " +
             win::TextoDoErro(erro->codigo);
    }
    if (const auto* erro = std::get_if<formato::ErroDeLeitura>(&lida))
      return caminho + L", linha " + std::to_wstring(erro->linha) + L": " + win::DeUtf8(erro->mensagem);
    return std::make_unique<Reproducao>(std::move(linhas), ritmo);
  } catch (const std::bad_alloc&) {
    return caminho + L": " + win::DeUtf8(std::string(kMemoriaInsuficiente));
  }
}

// Starts the replay made ready, going on from `retrato` (where an earlier
// load of the library left it) when there is one; false, and nothing
// changed, when it cannot go on from there. With the lock held.
bool Poe(Rede& rede, std::unique_ptr<Reproducao> reproducao, std::string nome, std::string_view retrato) {
  const auto termina = [](const Reproducao& fim) {
    RelatorioEmCurso& relatorio = EstadoNoProcesso().corrida.Relatorio();
    relatorio.Termina(fim.Relatorio(relatorio.Nome()));
  };
  if (!Reproduz(rede, std::move(reproducao), termina, retrato)) return false;
  EstadoNoProcesso().corrida.Comeca(std::move(nome));
  EstadoNoProcesso().doAmbiente = false;
  return true;
}

// Starts replaying the recording, or goes on from where an earlier load of
// the library left its replay; read before the lock is taken.
std::wstring Inicia(Rede& rede, const std::wstring& caminho, const Ritmo& ritmo, const RetratoGuardado* retrato,
                    bool doAmbiente) {
  std::uint64_t marca = 0;
  auto preparada = Prepara(caminho, ritmo, marca);
  if (auto* erro = std::get_if<std::wstring>(&preparada)) return std::move(*erro);
  if (retrato != nullptr && retrato->Marca() != marca)
    return caminho + L" mudou desde que a biblioteca foi carregada antes neste processo.";
  const auto trava = rede.Trava();
  if (!Poe(rede, std::move(std::get<std::unique_ptr<Reproducao>>(preparada)), NomeDoArquivo(caminho),
           retrato != nullptr ? retrato->Bytes() : std::string_view()))
    return L"A reprodu\u00e7\u00e3o de " + caminho + L" n\u00e3o p\u00f4de continuar nesta carga da biblioteca.";
  EstadoNoProcesso().marcaDoArquivo = marca;
  EstadoNoProcesso().doAmbiente = doAmbiente;
  return {};
}

// The replay the environment names, at this load: started, gone on with
// from the last load, or left alone when it was had here already; what
// keeps it from being replayed.
std::wstring DaGravacaoDoAmbiente(Rede& rede, const std::wstring& caminho) {
  const std::optional<win::Continuacao>& anterior = DaCargaAnterior();
  if (anterior && anterior->dados == kJaReproduzida) return {};
  const std::wstring velocidade = win::Variavel(kVariavelVelocidade);
  const auto ritmo = velocidade.empty() ? std::optional<Ritmo>(Ritmo{}) : RitmoDoTexto(win::ParaUtf8(velocidade));
  if (!ritmo)
    return L"A velocidade \u201c" + velocidade + L"\u201d em " + kVariavelVelocidade +
           L" n\u00e3o \u00e9 um n\u00famero maior que 0 nem \u201cimediata\u201d.";
  const std::optional<RetratoGuardado> retrato =
      anterior ? std::optional<RetratoGuardado>(std::in_place, anterior->dados) : std::nullopt;
  if (retrato && retrato->Bytes().empty()) return L"O lugar da reprodu\u00e7\u00e3o n\u00e3o passou \u00e0 nova carga da biblioteca.";
  return Inicia(rede, caminho, *ritmo, retrato ? &*retrato : nullptr, true);
}

// As the library unloads while the process goes on: what the next load needs
// to go on with the environment's replay, or to know it was had here.
void GuardaParaAProximaCarga(const Rede& rede) {
  const Estado& estado = EstadoNoProcesso();
  const Reproducao* emCurso = estado.doAmbiente ? EmCurso(rede) : nullptr;
  std::wstring dados = emCurso != nullptr ? GuardaRetrato(emCurso->Retrato()) : L"";
  dados = dados.empty() ? kJaReproduzida : std::to_wstring(estado.marcaDoArquivo) + L' ' + dados;
  win::GuardaContinuacao(kVariavelContinua, {estado.inicioDoRelogio, dados});
}

}  // namespace

std::int64_t InicioDoRelogio(std::int64_t agora) {
  const std::optional<win::Continuacao>& anterior = DaCargaAnterior();
  EstadoNoProcesso().inicioDoRelogio = anterior ? anterior->inicio : agora;
  return EstadoNoProcesso().inicioDoRelogio;
}

std::wstring Reproduz(Rede& rede, const std::wstring& caminho, const Ritmo& ritmo) {
  return Inicia(rede, caminho, ritmo, nullptr, false);
}

void Comeca(Rede& rede, std::unique_ptr<Reproducao> reproducao, std::string nome) {
  Poe(rede, std::move(reproducao), std::move(nome), {});
}

std::string Relatorio(const Rede& rede) {
  return EmCurso(rede) != nullptr ? TextoEmCurso(rede) : EstadoNoProcesso().corrida.Relatorio().Ultimo();
}

void DoAmbiente(Rede& rede) {
  EstadoNoProcesso().corrida.DoAmbiente([&](const std::wstring& caminho) {
    std::wstring problema = DaGravacaoDoAmbiente(rede, caminho);
    const auto trava = rede.Trava();
    EstadoNoProcesso().ambienteTratado = true;
    return problema;
  });
}

void AposChamada(const Rede& rede) {
  if (EmCurso(rede) != nullptr) EstadoNoProcesso().corrida.Relatorio().AposChamada(rede);
}

void AoDescarregar(Rede& rede, bool processoTerminando) {
  EstadoNoProcesso().corrida.AoDescarregar(rede, processoTerminando, [&] {
    if (!processoTerminando && EstadoNoProcesso().ambienteTratado) GuardaParaAProximaCarga(rede);
    Encerra(rede);
  });
}

}  // namespace kova::reproducao
