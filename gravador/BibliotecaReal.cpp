// Finding, loading and checking the real library behind the recorder.
#include "BibliotecaReal.h"

#include "Ambiente.h"
#include "Arquivo.h"
#include "CaminhoDoModulo.h"
#include "TextoDoErro.h"
#include "VersaoDoArquivo.h"

namespace kova::gravador {
namespace {

// While the recorder loads the real library, an event named for the process
// and the loading thread. The system runs a library's entry point on the
// thread that loads it, so a recorder that finds the event as it loads is
// being loaded as a real library: it refuses to load and sets the event,
// which tells the first what happened. No other thread of the process and
// no program it starts meanwhile sees it.
std::wstring NomeDaMarca() {
  return L"Local\\KovaGravaCarregando-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetCurrentThreadId());
}

// Whether two paths name one file (whatever the spelling: case, short
// names, links).
bool MesmoArquivo(const std::wstring& a, const std::wstring& b) {
  auto abre = [](const std::wstring& caminho) {
    return win::Arquivo(CreateFileW(caminho.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr));
  };
  const win::Arquivo primeiro = abre(a);
  const win::Arquivo segundo = abre(b);
  if (!win::Aberto(primeiro) || !win::Aberto(segundo)) return false;
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  if (!GetFileInformationByHandle(primeiro.get(), &ia) || !GetFileInformationByHandle(segundo.get(), &ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

constexpr const wchar_t* kSemResposta = L"\n\nSem ela, cada chamada devolve 0, como um terminal que não responde.";

}  // namespace

bool PodeCarregar() {
  const win::Arquivo marca(OpenEventW(EVENT_MODIFY_STATE, FALSE, NomeDaMarca().c_str()));
  if (!marca) return true;
  SetEvent(marca.get());
  return false;
}

BibliotecaReal CarregaBibliotecaReal(HMODULE proprio) {
  BibliotecaReal real;
  const std::wstring gravador = win::CaminhoDoModulo(proprio);
  std::wstring pedido = win::Variavel(kVariavelBiblioteca);
  if (pedido.empty()) pedido = gravador.substr(0, gravador.rfind(L'\\') + 1) + kNomeOriginal;
  real.caminho = win::CaminhoCompleto(pedido);

  const std::wstring daBiblioteca = L"A biblioteca do terminal\n" + real.caminho + L"\n";
  const std::wstring voltaAoGravador =
      L"\nleva de volta ao gravador (" + gravador + L"), e não à biblioteca do fabricante." + kSemResposta;
  if (GetFileAttributesW(real.caminho.c_str()) == INVALID_FILE_ATTRIBUTES) {
    real.problema = L"O gravador não encontrou a biblioteca do terminal\n" + real.caminho + L"\n(" +
                    win::TextoDoErro(GetLastError()) + L")." + kSemResposta;
    return real;
  }
  if (MesmoArquivo(real.caminho, gravador)) {
    real.problema = L"O caminho da biblioteca do terminal\n" + real.caminho + voltaAoGravador;
    return real;
  }

  const win::Arquivo marca(CreateEventW(nullptr, TRUE, FALSE, NomeDaMarca().c_str()));
  real.modulo = LoadLibraryExW(real.caminho.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD erro = GetLastError();
  const bool outroGravador = marca && WaitForSingleObject(marca.get(), 0) == WAIT_OBJECT_0;
  if (real.modulo == proprio || outroGravador) {
    real.modulo = nullptr;
    real.problema = L"O caminho da biblioteca do terminal\n" + real.caminho + voltaAoGravador;
    return real;
  }
  if (real.modulo == nullptr) {
    real.problema = daBiblioteca + L"não pôde ser carregada (" + win::TextoDoErro(erro) + L")." + kSemResposta;
    return real;
  }

  std::wstring faltam;
  for (std::size_t i = 0; i < device::kFuncoes.size(); ++i) {
    const std::string nome(device::kFuncoes[i].nome);
    real.funcoes[i] = GetProcAddress(real.modulo, nome.c_str());
    if (real.funcoes[i] == nullptr) faltam += L"\n" + std::wstring(nome.begin(), nome.end());
  }
  if (!faltam.empty()) {
    real.problema = daBiblioteca + L"não tem estas funções:" + faltam + kSemResposta;
    real.funcoes = {};
    return real;
  }
  real.versao = win::VersaoDoArquivo(real.caminho);
  return real;
}

}  // namespace kova::gravador
