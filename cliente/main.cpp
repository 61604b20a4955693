// KovaSim.exe: the virtual terminal's control API from a shell, a batch
// file or a CI step (Comando.h has the commands). Exit code 0 when done or
// when the awaited condition holds, 1 when the API refused the request, the
// limit passed or a script's report is not met, 2 for a wrong command line,
// a file that cannot be read or no API to talk to.
#include <windows.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Ambiente.h"
#include "ArquivoDaPorta.h"
#include "ArquivoInteiro.h"
#include "Caminhos.h"
#include "ClienteHttp.h"
#include "Comando.h"
#include "Utf8.h"

namespace {

using kova::cliente::Comando;
using Json = nlohmann::json;

constexpr int kFeito = 0;
constexpr int kNaoAtendida = 1;
constexpr int kErroDeUso = 2;

// UTF-8 text on the console as its characters, anywhere else as UTF-8 bytes.
void Escreve(const std::string& texto, DWORD qual = STD_OUTPUT_HANDLE) {
  const HANDLE saida = GetStdHandle(qual);
  DWORD escritos = 0;
  if (DWORD modo; GetConsoleMode(saida, &modo)) {
    const std::wstring largo = win::DeUtf8(texto);
    WriteConsoleW(saida, largo.data(), static_cast<DWORD>(largo.size()), &escritos, nullptr);
  } else {
    WriteFile(saida, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
  }
}
void Erro(const std::string& texto) { Escreve("KovaSim: " + texto + "\n", STD_ERROR_HANDLE); }

std::optional<std::uint16_t> Porta(const Comando& comando) {
  if (comando.porta) return comando.porta;
  if (comando.processo) return kova::controle::LePorta(kova::controle::ArquivoDaPorta(*comando.processo));
  const auto daVariavel = kova::controle::PortaDoTexto(win::Variavel(kova::controle::kVariavelControle));
  if (daVariavel && *daVariavel != 0) return daVariavel;
  return std::nullopt;
}

// The API's secret: KOVASIM_CONTROLE_CHAVE's when set, else the one in the
// port file of the process named, else in the port file that names the
// port (the user's own, in the temporary folder); empty when none says it
// (the API then answers 401, which is shown).
std::string Chave(const Comando& comando, std::uint16_t porta) {
  if (const std::wstring escolhida = win::Variavel(kova::controle::kVariavelChave); !escolhida.empty())
    return win::ParaUtf8(escolhida);
  if (comando.processo) {
    if (auto chave = kova::controle::LeChave(kova::controle::ArquivoDaPorta(*comando.processo))) return *chave;
  }
  return kova::controle::ChaveDaPorta(porta).value_or("");
}

// The text of the file the user named, in the request's body; false when
// it cannot be, told why.
bool PoeOArquivo(Comando& comando) {
  const auto lido = win::LeArquivoInteiro(win::DeUtf8(comando.arquivo));
  if (const auto* erro = std::get_if<std::wstring>(&lido)) {
    Erro(win::ParaUtf8(*erro));
    return false;
  }
  const auto corpo = kova::cliente::CorpoComOArquivo(comando, std::get<std::string>(lido));
  if (!corpo) {
    Erro(comando.arquivo + " n\u00e3o est\u00e1 em UTF-8.");
    return false;
  }
  comando.requisicao.corpo = *corpo;
  return true;
}

void Mostra(kova::cliente::Saida saida, const Json& json) {
  using kova::cliente::Saida;
  using kova::cliente::ComEscapes;
  switch (saida) {
    case Saida::kNada: return;
    case Saida::kDisplay:
      for (const Json& linha : json["linhas"]) Escreve(linha.get<std::string>() + "\n");
      return;
    case Saida::kSerial: Escreve(ComEscapes(json["bytes"].get<std::string>()) + "\n"); return;
    case Saida::kContagem: Escreve(std::to_string(json["contagem"].get<std::uint64_t>()) + "\n"); return;
    case Saida::kRelatorio:
    case Saida::kVeredito: Escreve(json["relatorio"].get<std::string>()); return;
    case Saida::kJson: Escreve(json.dump(2) + "\n"); return;
    case Saida::kChamadas:
      for (const Json& chamada : json["chamadas"]) {
        std::string linha = std::to_string(chamada["numero"].get<std::uint64_t>()) + "\t" +
                            chamada["funcao"].get<std::string>() + "(";
        for (std::size_t i = 0; i < chamada["argumentos"].size(); ++i)
          linha += (i > 0 ? ", " : "") + std::to_string(chamada["argumentos"][i].get<int>());
        if (chamada.contains("texto")) linha += ", \"" + ComEscapes(chamada["texto"].get<std::string>()) + "\"";
        Escreve(linha + ") = " + std::to_string(chamada["resultado"].get<int>()) + "\n");
      }
      return;
  }
}

// The header that carries the API's secret.
kova::cliente::Cabecalhos Autorizacao(const Comando& comando, std::uint16_t porta) {
  return {kova::cliente::Autorizacao(Chave(comando, porta))};
}

// The API's error, or the answer itself when it is not JSON.
std::string ErroDa(const kova::cliente::RespostaHttp& resposta) {
  const Json json = Json::parse(resposta.corpo, nullptr, false);
  return json.is_object() ? json.value("erro", resposta.corpo) : resposta.corpo;
}

// One wait of the API answers when the condition holds or at its limit; a
// limit beyond the API's longest takes one wait after another.
int Espera(std::uint16_t porta, const Comando& comando) {
  const ULONGLONG fim = GetTickCount64() + static_cast<ULONGLONG>(std::max(comando.limite, 0.0) * 1000);
  for (;;) {
    const ULONGLONG agora = GetTickCount64();
    const double restante = agora < fim ? static_cast<double>(fim - agora) / 1000 : 0;
    const int segundos = static_cast<int>(std::min(restante, kova::cliente::kLimiteDeUmaEspera)) + 30;
    const auto resposta = kova::cliente::Envia(porta, "POST", kova::controle::caminho::kEspera,
                                               kova::cliente::CorpoDaEspera(comando.condicao, restante),
                                               Autorizacao(comando, porta), segundos);
    if (resposta.status == 0) {
      Erro(resposta.erro);
      return kErroDeUso;
    }
    if (resposta.status == 200) return kFeito;
    if (resposta.status == 408 && GetTickCount64() < fim) continue;
    if (resposta.status == 408) {
      Erro("A condi\u00e7\u00e3o n\u00e3o se cumpriu em " + std::to_string(comando.limite) + " s.");
    } else {
      Erro(ErroDa(resposta));
    }
    return kNaoAtendida;
  }
}

int Executa(Comando comando) {
  const auto porta = Porta(comando);
  if (!porta) {
    Erro("Sem porta: use --porta, --processo ou KOVASIM_CONTROLE.");
    return kErroDeUso;
  }
  if (!comando.condicao.empty()) return Espera(*porta, comando);
  if (comando.anexo != kova::cliente::Anexo::kNenhum && !PoeOArquivo(comando)) return kErroDeUso;
  const auto& req = comando.requisicao;
  const auto resposta = kova::cliente::Envia(*porta, req.metodo, req.alvo, req.corpo, Autorizacao(comando, *porta));
  if (resposta.status == 0) {
    Erro(resposta.erro);
    return kErroDeUso;
  }
  if (resposta.status >= 300) {
    Erro(ErroDa(resposta));
    return kNaoAtendida;
  }
  Mostra(comando.saida, Json::parse(resposta.corpo, nullptr, false));
  return kova::cliente::NaoCumprido(comando, resposta.corpo) ? kNaoAtendida : kFeito;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> argumentos;
  for (int i = 1; i < argc; ++i) argumentos.push_back(win::ParaUtf8(argv[i]));
  auto lido = kova::cliente::LeComando(argumentos);
  if (const auto* erro = std::get_if<std::string>(&lido)) {
    Erro(*erro);
    Escreve(kova::cliente::kUso, STD_ERROR_HANDLE);
    return kErroDeUso;
  }
  return Executa(std::get<Comando>(std::move(lido)));
}
