// The kinds of condition a wait takes (see CondicaoDeEspera.h).
#include "CondicaoDeEspera.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>

#include "Padrao.h"
#include "RelatorioDoRoteiro.h"
#include "RoteiroNoProcesso.h"

namespace kova::controle {
namespace {

[[noreturn]] void Recusa(const std::string& mensagem) { throw ErroApi{400, "Condi\u00e7\u00e3o inv\u00e1lida: " + mensagem}; }

// A field the kind does not take is refused: a misspelt field would
// otherwise wait for something else than meant.
void SoEstes(const Json& json, std::initializer_list<const char*> campos) {
  for (const auto& item : json.items()) {
    const std::string& nome = item.key();
    if (std::none_of(campos.begin(), campos.end(), [&](const char* campo) { return nome == campo; }))
      Recusa("o campo \"" + nome + "\" n\u00e3o vale para \"" + json["tipo"].get<std::string>() + "\".");
  }
}

int TerminalDa(const Json& json) { return Inteiro(json, "terminal", 0, kMaiorTerminal); }

std::string SemBrancosNoFim(std::string texto) {
  texto.erase(texto.find_last_not_of(' ') + 1);
  return texto;
}

// A display line: either line, or the one named, reads the text (trailing
// blanks aside), begins with it, holds it, or matches the pattern.
class DoDisplay final : public CondicaoDeEspera {
 public:
  explicit DoDisplay(const Json& json) : terminal_(TerminalDa(json)) {
    SoEstes(json, {"tipo", "terminal", "linha", "texto", "prefixo", "contem", "padrao"});
    if (json.contains("linha")) linha_ = Inteiro(json, "linha", 1, KovaSim_LinhasDisplay);
    int modos = 0;
    for (const auto& [nome, modo] : {std::pair{"texto", kTexto}, {"prefixo", kPrefixo}, {"contem", kContem},
                                     {"padrao", kPadrao}}) {
      if (!json.contains(nome)) continue;
      ++modos;
      modo_ = modo;
      alvo_ = Bytes(json, nome);
    }
    if (modos != 1) Recusa("diga \"texto\", \"prefixo\", \"contem\" ou \"padrao\", um s\u00f3.");
    if (modo_ == kPadrao) {
      std::string erro;
      padrao_ = roteiro::Padrao::Compila(alvo_, &erro);
      if (!padrao_) Recusa("padr\u00e3o inv\u00e1lido: " + erro);
    }
  }

  void Observa(const Rede& rede) override {
    const kova::Terminal& terminal = rede.Consulta(terminal_);
    // Into the same strings each time: no allocation under the lock.
    for (int linha = 1; linha <= KovaSim_LinhasDisplay; ++linha) linhas_[linha - 1].assign(terminal.VistaDaLinha(linha));
  }

  bool Cumprida() const override {
    for (int linha = 1; linha <= KovaSim_LinhasDisplay; ++linha) {
      if ((linha_ == 0 || linha_ == linha) && Le(linhas_[linha - 1])) return true;
    }
    return false;
  }

 private:
  enum Modo { kTexto, kPrefixo, kContem, kPadrao };

  bool Le(const std::string& linha) const {
    switch (modo_) {
      case kTexto: return SemBrancosNoFim(linha) == SemBrancosNoFim(alvo_);
      case kPrefixo: return linha.starts_with(alvo_);
      case kContem: return linha.find(alvo_) != std::string::npos;
      case kPadrao: return padrao_->Casa(SemBrancosNoFim(linha));
    }
    return false;
  }

  int terminal_;
  int linha_ = 0;  // 0: either
  Modo modo_ = kTexto;
  std::string alvo_;  // Windows-1252
  std::optional<roteiro::Padrao> padrao_;
  std::array<std::string, KovaSim_LinhasDisplay> linhas_;
};

// A serial port's output so far holds the bytes. Only what came since the
// last look is searched (and the bytes before it that could begin them).
class DaSerial final : public CondicaoDeEspera {
 public:
  explicit DaSerial(const Json& json) : terminal_(TerminalDa(json)), bytes_(Bytes(json, "bytes")) {
    SoEstes(json, {"tipo", "terminal", "porta", "bytes"});
    const std::string& porta = Texto(json, "porta");
    if (porta != "S" && porta != "R") Recusa("\"porta\" deve ser \"S\" (serial 1) ou \"R\" (serial 2).");
    porta_ = porta[0];
  }

  void Observa(const Rede& rede) override {
    if (cumprida_) return;
    const auto& saida = rede.Consulta(terminal_).Serial(porta_);
    if (rede.Reinicios() != reinicios_ || saida.size() < vistos_) vistos_ = 0;  // all new again
    reinicios_ = rede.Reinicios();
    const std::size_t desde = vistos_ > bytes_.size() ? vistos_ - bytes_.size() : 0;
    cumprida_ = std::search(saida.begin() + static_cast<std::ptrdiff_t>(desde), saida.end(), bytes_.begin(),
                            bytes_.end(), [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }) !=
                    saida.end() ||
                bytes_.empty();
    vistos_ = saida.size();
  }

  bool Cumprida() const override { return cumprida_; }

 private:
  int terminal_;
  std::string bytes_;
  char porta_ = 'S';
  std::size_t vistos_ = 0;
  std::uint64_t reinicios_ = 0;
  bool cumprida_ = false;
};

// The journal holds at least `vezes` calls of the function (naming the
// terminal, numbered `desde` on).
class DasChamadas final : public CondicaoDeEspera {
 public:
  explicit DasChamadas(const Json& json) {
    SoEstes(json, {"tipo", "funcao", "terminal", "desde", "vezes"});
    const std::string& nome = Texto(json, "funcao");
    funcao_ = FuncaoDoNome(nome);
    if (!funcao_) Recusa("fun\u00e7\u00e3o desconhecida: " + nome + ".");
    if (json.contains("terminal")) terminal_ = TerminalDa(json);
    if (json.contains("desde")) {
      const auto& desde = json["desde"];
      if (!desde.is_number_unsigned() || desde.get<std::uint64_t>() == 0) Recusa("\"desde\" deve ser um n\u00famero de 1 em diante.");
      desde_ = desde.get<std::uint64_t>();
    }
    vezes_ = json.contains("vezes") ? static_cast<std::uint64_t>(Inteiro(json, "vezes", 1, 1'000'000'000)) : 1;
  }

  void Observa(const Rede& rede) override { contagem_ = rede.Conta(funcao_, terminal_, desde_); }
  bool Cumprida() const override { return contagem_ >= vezes_; }

 private:
  std::optional<KovaSimFuncao> funcao_;
  std::optional<int> terminal_;
  std::uint64_t desde_ = 1;
  std::uint64_t vezes_ = 1;
  std::uint64_t contagem_ = 0;
};

// The terminal's reader is armed (or, with "armado": false, is not).
class DoLeitor final : public CondicaoDeEspera {
 public:
  explicit DoLeitor(const Json& json) : terminal_(TerminalDa(json)) {
    SoEstes(json, {"tipo", "terminal", "armado"});
    if (json.contains("armado")) armado_ = Booleano(json, "armado");
  }

  void Observa(const Rede& rede) override { visto_ = rede.Consulta(terminal_).LeitorArmado(); }
  bool Cumprida() const override { return visto_ == armado_; }

 private:
  int terminal_;
  bool armado_ = true;
  bool visto_ = false;
};

// A script: the one in progress is in the state named; or the report of
// the one in progress, or of the last one ended, is met (or not).
class DoRoteiro final : public CondicaoDeEspera {
 public:
  explicit DoRoteiro(const Json& json) {
    SoEstes(json, {"tipo", "estado", "cumprido"});
    if (json.contains("estado") == json.contains("cumprido")) Recusa("diga \"estado\" ou \"cumprido\", um dos dois.");
    if (json.contains("estado")) estado_ = Bytes(json, "estado");
    else cumprido_ = Booleano(json, "cumprido");
  }

  void Observa(const Rede& rede) override {
    if (estado_) {
      visto_ = roteiro::EmCurso(rede) != nullptr && roteiro::Estado(rede) == *estado_;
    } else {
      const std::string relatorio = roteiro::Relatorio(rede);
      visto_ = !relatorio.empty() && relatorio.starts_with(roteiro::kCumprido) == cumprido_;
    }
  }
  bool Cumprida() const override { return visto_; }

 private:
  std::optional<std::string> estado_;
  bool cumprido_ = true;
  bool visto_ = false;
};

using Leitora = std::function<std::unique_ptr<CondicaoDeEspera>(const Json&)>;

template <typename Tipo>
Leitora De() {
  return [](const Json& json) { return std::make_unique<Tipo>(json); };
}

}  // namespace

std::unique_ptr<CondicaoDeEspera> LeCondicao(const Json& json) {
  static const std::array<std::pair<const char*, Leitora>, 5> kTipos = {{
      {"display", De<DoDisplay>()},
      {"serial", De<DaSerial>()},
      {"chamadas", De<DasChamadas>()},
      {"leitor", De<DoLeitor>()},
      {"roteiro", De<DoRoteiro>()},
  }};
  if (!json.is_object()) Recusa("\"condicao\" deve ser um objeto JSON.");
  const std::string& tipo = Texto(json, "tipo");
  for (const auto& [nome, le] : kTipos) {
    if (tipo == nome) return le(json);
  }
  Recusa("tipo desconhecido: \"" + tipo + "\" (display, serial, chamadas, leitor ou roteiro).");
}

}  // namespace kova::controle
