// Finding, loading and checking the real library behind the recorder.
#include "BibliotecaReal.h"

#include "Ambiente.h"
#include "Arquivo.h"
#include "CaminhoDoModulo.h"
#include "TextoDoErro.h"
#include "VersaoDoArquivo.h"

namespace kova::gravador {
namespace {

// While the recorder loads the real library, a mark named for the loading
// thread, and the answer of a recorder that finds it. The system runs a
// library's entry point on the thread that loads it, so a recorder that
// finds the mark as it loads is being loaded as a real library: it refuses
// to load and leaves its answer, which tells the first what happened.
//
// Both are atoms of the process's own table: no other process can see or
// make them (a named kernel object can be made first by any process of the
// session, and the recorder would then refuse to load), no program started
// meanwhile inherits them, and no other thread of the process finds the
// mark of this one. The entry point only looks an atom up and adds one: it
// waits on nothing ("Dynamic-Link Library Best Practices": never wait on
// an object or another thread in DllMain).
std::wstring NomeDaMarca(const wchar_t* qual) {
  return std::wstring(L"KovaGrava") + qual + L"-" + std::to_wstring(GetCurrentThreadId());
}

// An atom of the process's table, added for as long as it lives.
class Atomo {
 public:
  explicit Atomo(const std::wstring& nome) : atomo_(AddAtomW(nome.c_str())) {}
  ~Atomo() {
    if (atomo_ != 0) DeleteAtom(atomo_);
  }
  Atomo(const Atomo&) = delete;
  Atomo& operator=(const Atomo&) = delete;

 private:
  ATOM atomo_;
};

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
  if (FindAtomW(NomeDaMarca(L"Carregando").c_str()) == 0) return true;
  // Left for the loading recorder, which deletes it.
  AddAtomW(NomeDaMarca(L"Recusou").c_str());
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

  bool outroGravador = false;
  DWORD erro = ERROR_SUCCESS;
  {
    const Atomo marca(NomeDaMarca(L"Carregando"));
    real.modulo = LoadLibraryExW(real.caminho.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    erro = GetLastError();
    if (const ATOM recusa = FindAtomW(NomeDaMarca(L"Recusou").c_str())) {
      outroGravador = true;
      DeleteAtom(recusa);
    }
  }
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
