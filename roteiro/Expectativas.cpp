// What a script's expectations find in the network and in the calls it saw.
#include <algorithm>

#include "ExecucaoDoRoteiro.h"
#include "FormatoPainel.h"

namespace kova::roteiro {
namespace {

// Turns what a script run left behind into verdicts with an explanation. Expectativas hands the
// script's entries one by one to Confere, which compares them with a display line, the bytes of a
// serial port or the call counters, and writes a detail text only on failure. That text quotes
// recorded calls from vistas_, mostly picked out by Ultimas. The three member functions are const
// and only read the run's state. Quotes and accented letters are written as Windows-1252 bytes
// such as \xFA, not as UTF-8.
constexpr std::size_t kEmVolta = 5;  // calls shown around a failure

// Built piece by piece: gcc 12 warns falsely (-Wrestrict) on a literal
// added to a temporary string in the 32-bit build.
std::string Aspas(std::string_view texto) {
  std::string aspas(1, '\xAB');
  aspas.append(texto);
  aspas += '\xBB';
  return aspas;
}

// For "OK  " the last non-blank is at 1, so erasing starts at 2. A line of blanks gives npos, and
// npos + 1 wraps to 0, which empties it.
std::string SemBrancosNoFim(std::string texto) {
  texto.erase(texto.find_last_not_of(' ') + 1);
  return texto;
}

std::string TerminalDe(const Expectativa& espera) {
  return espera.terminal ? " no terminal " + std::to_string(*espera.terminal) : std::string();
}

std::string BytesComoTexto(std::string_view bytes) {
  std::string texto;
  for (const char byte : bytes) texto += TextoDoByte(static_cast<unsigned char>(byte));
  return texto;
}

}  // namespace

// The name an expectation goes by when the script gives it none.
std::string NomeDaExpectativa(const Expectativa& espera) {
  if (!espera.nome.empty()) return espera.nome;
  const int terminal = espera.terminal.value_or(0);
  // The display case dereferences padrao when there is no texto, so one of the two must be set;
  // LeExpectativa refuses a script where that fails.
  switch (espera.tipo) {
    case TipoDeExpectativa::kDisplay:
      return "display do terminal " + std::to_string(terminal) + ", linha " + std::to_string(espera.linha) +
             (espera.texto ? ": " + Aspas(*espera.texto) : " conforme " + Aspas(espera.padrao->Texto()));
    case TipoDeExpectativa::kSerial:
      return std::string("serial ") + (espera.porta == 'S' ? "1" : "2") + " do terminal " + std::to_string(terminal) +
             ": " + Aspas(BytesComoTexto(espera.bytes));
    case TipoDeExpectativa::kChamadas:
      return std::string(NomeDaFuncao(static_cast<KovaSimFuncao>(espera.funcao))) + TerminalDe(espera) + ": " +
             std::to_string(espera.vezes) + (espera.vezes == 1 ? " chamada" : " chamadas");
    case TipoDeExpectativa::kSemDesvios:
      return "nenhuma chamada fora do roteiro";
  }
  return {};
}

// Walks back from the newest call to gather at most `quantas` matches, then writes them in
// reverse, so the reader sees the latest calls oldest first. With no match the text is empty.
template <typename Filtro>
std::string ExecucaoDoRoteiro::Ultimas(Filtro filtro, std::size_t quantas) const {
  std::vector<const Vista*> escolhidas;
  for (auto vista = vistas_.rbegin(); vista != vistas_.rend() && escolhidas.size() < quantas; ++vista)
    if (filtro(*vista)) escolhidas.push_back(&*vista);
  std::string texto;
  for (auto vista = escolhidas.rbegin(); vista != escolhidas.rend(); ++vista)
    texto += "\r\n  chamada " + std::to_string((*vista)->numero) + ": " + (*vista)->texto;
  return texto;
}

ResultadoDaExpectativa ExecucaoDoRoteiro::Confere(const Expectativa& espera) const {
  ResultadoDaExpectativa resultado{NomeDaExpectativa(espera), true, {}};
  // Display and serial checks read terminal 0 when the script names none; the call count below
  // tests the optional itself, where absence means every terminal.
  const int terminal = espera.terminal.value_or(0);
  const auto doTerminal = [&](std::initializer_list<int> funcoes) {
    // The list is copied into a vector because an initializer_list does not own its elements and
    // the returned filter outlives this call.
    return [terminal, funcoes = std::vector<int>(funcoes)](const Vista& vista) {
      return vista.terminal == terminal && std::find(funcoes.begin(), funcoes.end(), vista.funcao) != funcoes.end();
    };
  };
  switch (espera.tipo) {
    case TipoDeExpectativa::kDisplay: {
      // Trailing blanks are cut before comparing, so both the exact text and the pattern see "OK"
      // for a line padded with spaces.
      const std::string linha = SemBrancosNoFim(rede_.Consulta(terminal).Linha(espera.linha));
      resultado.cumprida = espera.texto ? linha == *espera.texto : espera.padrao->Casa(linha);
      if (!resultado.cumprida)
        resultado.detalhe = "a linha " + std::to_string(espera.linha) + " mostra " + Aspas(linha) + "; " +
                            "\xFAltimas chamadas ao display:" +
                            Ultimas(doTerminal({KovaSim_LimpaDisplay, KovaSim_EscreveDisplay, KovaSim_PosicionaCursor}),
                                    kEmVolta);
      break;
    }
    case TipoDeExpectativa::kSerial: {
      const auto& saiu = rede_.Consulta(terminal).Serial(espera.porta);
      const std::string recebidos(saiu.begin(), saiu.end());
      // The whole content must be equal, in order; extra bytes before or after the expected ones
      // fail it.
      resultado.cumprida = recebidos == espera.bytes;
      if (!resultado.cumprida)
        resultado.detalhe = "a porta recebeu " + Aspas(BytesComoTexto(recebidos)) + "; \xFAltimas chamadas a EnviaSerial:" +
                            Ultimas(doTerminal({KovaSim_EnviaSerial}), kEmVolta);
      break;
    }
    case TipoDeExpectativa::kChamadas: {
      std::uint64_t feitas = 0;
      // Keys are (function, terminal). With 2 calls on terminal 1 and 1 on terminal 3, an
      // expectation without a terminal counts 3, and one for terminal 3 counts 1.
      for (const auto& [chave, vezes] : contagem_)
        if (chave.first == espera.funcao && (!espera.terminal || chave.second == *espera.terminal)) feitas += vezes;
      resultado.cumprida = feitas == static_cast<std::uint64_t>(espera.vezes);
      if (!resultado.cumprida)
        resultado.detalhe = "feita " + std::to_string(feitas) + (feitas == 1 ? " vez" : " vezes") + "; as \xFAltimas:" +
                            Ultimas([&](const Vista& vista) {
                              return vista.funcao == espera.funcao && (!espera.terminal || vista.terminal == *espera.terminal);
                            }, kEmVolta);
      break;
    }
    case TipoDeExpectativa::kSemDesvios: {
      resultado.cumprida = desviadas_ == 0;
      const auto primeira = std::find_if(vistas_.begin(), vistas_.end(), [](const Vista& v) { return v.desviada; });
      if (!resultado.cumprida && primeira != vistas_.end()) {
        resultado.detalhe = std::to_string(desviadas_) + (desviadas_ == 1 ? " chamada desviada" : " chamadas desviadas") +
                            "; a primeira, " + std::to_string(primeira->numero) + ", entre as vizinhas:";
        // Up to two calls before the diverted one and two after, clipped at the ends: at index 1
        // of 3 calls, `de` is 0 and `ate` is 3, so all three are shown.
        const auto de = primeira - std::min<std::ptrdiff_t>(primeira - vistas_.begin(), 2);
        const auto ate = primeira + std::min<std::ptrdiff_t>(vistas_.end() - primeira, 3);
        for (auto vista = de; vista != ate; ++vista)
          resultado.detalhe += std::string("\r\n  ") + (vista == primeira ? "> " : "") + "chamada " +
                               std::to_string(vista->numero) + ": " + vista->texto;
      } else if (!resultado.cumprida) {
        resultado.detalhe = std::to_string(desviadas_) + " chamadas desviadas";
      }
      break;
    }
  }
  return resultado;
}

// Results keep the script's order, and a failed expectation does not stop the ones after it.
std::vector<ResultadoDaExpectativa> ExecucaoDoRoteiro::Expectativas() const {
  std::vector<ResultadoDaExpectativa> resultados;
  for (const Expectativa& espera : roteiro_.expectativas) resultados.push_back(Confere(espera));
  return resultados;
}

}  // namespace kova::roteiro
