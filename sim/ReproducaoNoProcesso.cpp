// Reading a recording's file, ending a replay with its report written, and
// the replay the environment asks for.
#include "ReproducaoNoProcesso.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <variant>

#include "Ambiente.h"
#include "Arquivo.h"
#include "Gravacao.h"
#include "Texto1252.h"
#include "TextoDoErro.h"
#include "Utf8.h"

namespace kova::reproducao {
namespace {

// Owned by the network's lock.
struct Estado {
  std::wstring relatorioEm;     // the report file; empty: none
  std::string nome;             // the recording's file name, for the report
  std::string ultimoRelatorio;  // of the last replay ended
};
Estado& Unico() {
  static Estado estado;
  return estado;
}

std::string NomeDoArquivo(const std::wstring& caminho) {
  const auto barra = caminho.find_last_of(L"\\/");
  return win::DaJanela(barra == std::wstring::npos ? caminho : caminho.substr(barra + 1));
}

// The whole file, or why it cannot be read.
std::variant<std::string, std::wstring> LeArquivo(const std::wstring& caminho) {
  const win::Arquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!win::Aberto(arquivo)) return L"N\u00e3o foi poss\u00edvel abrir " + caminho + L": " + win::TextoDoErro(GetLastError());
  LARGE_INTEGER tamanho{};
  if (!GetFileSizeEx(arquivo.get(), &tamanho) || tamanho.QuadPart > (1LL << 30))
    return L"N\u00e3o foi poss\u00edvel ler " + caminho + L": arquivo grande demais.";
  std::string texto(static_cast<std::size_t>(tamanho.QuadPart), '\0');
  DWORD lidos = 0;
  if (!texto.empty() && (!ReadFile(arquivo.get(), texto.data(), static_cast<DWORD>(texto.size()), &lidos, nullptr) ||
                         lidos != texto.size()))
    return L"N\u00e3o foi poss\u00edvel ler " + caminho + L": " + win::TextoDoErro(GetLastError());
  return texto;
}

void Escreve(const std::wstring& caminho, const std::string& texto) {
  const win::Arquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD escritos = 0;
  if (win::Aberto(arquivo)) WriteFile(arquivo.get(), texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
}

}  // namespace

std::wstring Inicia(Rede& rede, const std::wstring& caminho, const Ritmo& ritmo) {
  auto arquivo = LeArquivo(caminho);
  if (const auto* erro = std::get_if<std::wstring>(&arquivo)) return *erro;
  auto lida = formato::LeGravacao(std::get<std::string>(arquivo));
  if (const auto* erro = std::get_if<formato::ErroDeLeitura>(&lida))
    return caminho + L", linha " + std::to_wstring(erro->linha) + L": " + win::DeUtf8(erro->mensagem);
  Unico().relatorioEm = win::Variavel(kVariavelRelatorio);
  rede.Reproduz(std::move(std::get<formato::Gravacao>(lida)), ritmo, [](const Reproducao& fim) {
    Estado& estado = Unico();
    estado.ultimoRelatorio = fim.Relatorio(estado.nome);
    if (!estado.relatorioEm.empty()) Escreve(estado.relatorioEm, estado.ultimoRelatorio);
  });
  Unico().nome = NomeDoArquivo(caminho);
  return {};
}

std::string Relatorio(const Rede& rede) {
  const Reproducao* emCurso = rede.ReproducaoEmCurso();
  return emCurso != nullptr ? emCurso->Relatorio(Unico().nome) : Unico().ultimoRelatorio;
}

void DoAmbiente(Rede& rede) {
  static std::atomic<bool> lido{false};
  if (lido.load(std::memory_order_acquire)) return;
  static std::once_flag umaVez;
  std::wstring problema;
  std::call_once(umaVez, [&] {
    const std::wstring gravacao = win::Variavel(kVariavelReproduz);
    if (!gravacao.empty()) {
      const std::wstring velocidade = win::Variavel(kVariavelVelocidade);
      const auto ritmo = velocidade.empty() ? std::optional<Ritmo>(Ritmo{}) : RitmoDoTexto(win::ParaUtf8(velocidade));
      const auto trava = rede.Trava();
      if (!ritmo) {
        problema = L"A velocidade \u201c" + velocidade + L"\u201d em " + kVariavelVelocidade +
                   L" n\u00e3o \u00e9 um n\u00famero maior que 0 nem \u201cimediata\u201d.";
      } else {
        problema = Inicia(rede, win::CaminhoCompleto(gravacao), *ritmo);
      }
      const std::wstring relatorio = win::Variavel(kVariavelRelatorio);
      if (!problema.empty() && !relatorio.empty()) {
        Escreve(relatorio, std::string(Reproducao::kNaoReproduzida) + ": " + NomeDoArquivo(gravacao) +
                                         "\r\n" + win::DaJanela(problema) + "\r\n");
        problema.clear();
      }
    }
    lido.store(true, std::memory_order_release);
  });
  // The box outside the lock: the program's other threads go on meanwhile.
  if (!problema.empty())
    MessageBoxW(nullptr, (L"O terminal virtual n\u00e3o reproduz a grava\u00e7\u00e3o e responde como simula\u00e7\u00e3o.\n\n" + problema).c_str(),
                L"Terminal virtual KOVA", MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND);
}

void AoDescarregar(Rede& rede, bool processoTerminando) {
  const Rede::Travamento trava = processoTerminando ? rede.TentaTravar() : rede.Trava();
  if (trava.owns_lock()) rede.EncerraReproducao();
}

}  // namespace kova::reproducao
