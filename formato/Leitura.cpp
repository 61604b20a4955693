// Reading a whole recording back, line by line, refusing what it cannot read
// exactly: another format version, a cut line, a field that is not what it
// should be.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Gravacao.h"
#include "Texto.h"
#include "Unicode1252.h"

namespace kova::formato {
namespace {

constexpr std::size_t kCamposDoCabecalho = 8;
constexpr std::size_t kCamposDaChamada = 5;
constexpr std::size_t kCamposDaSerie = 7;

// What is wrong with the line being read; LeGravacao adds the line's number.
struct Defeito {
  std::string mensagem;
};

// A piece of the file (Windows-1252 bytes) inside a message (UTF-8).
std::string Citado(std::string_view texto) {
  std::string utf8;
  for (char caractere : texto) {
    const char32_t ponto = CaractereDoByte(static_cast<unsigned char>(caractere));
    AcrescentaUtf8(ponto != 0 || caractere == '\0' ? ponto : 0xFFFD, utf8);
  }
  return utf8;
}

std::string Aspas(std::string_view texto) { return "\"" + Citado(texto) + "\""; }

void Divide(std::string_view texto, std::string_view separador, std::vector<std::string_view>& partes) {
  partes.clear();
  if (texto.empty()) return;
  for (;;) {
    const std::size_t fim = texto.find(separador);
    partes.push_back(texto.substr(0, fim));
    if (fim == std::string_view::npos) return;
    texto.remove_prefix(fim + separador.size());
  }
}

std::vector<std::string_view> Divide(std::string_view texto, std::string_view separador) {
  std::vector<std::string_view> partes;
  Divide(texto, separador, partes);
  return partes;
}

// The whole field as a number of type T in the given base; nothing when any
// of it is not.
template <typename T>
std::optional<T> Numero(std::string_view campo, int base = 10) {
  T valor{};
  if (campo.empty() || campo.front() == '+') return std::nullopt;
  const auto [fim, erro] = std::from_chars(campo.data(), campo.data() + campo.size(), valor, base);
  if (erro != std::errc() || fim != campo.data() + campo.size()) return std::nullopt;
  return valor;
}

template <typename T>
T NumeroOuDefeito(std::string_view campo, std::string_view oQue, int base = 10) {
  const auto valor = Numero<T>(campo, base);
  if (!valor) throw Defeito{std::string(oQue) + " " + Aspas(campo) + " não é um número"};
  return *valor;
}

// Milliseconds: digits, and decimals after a point, as many as there are;
// read as the nearest double, the same value the writer started from.
double Milissegundos(std::string_view campo, std::string_view oQue) {
  const std::size_t ponto = campo.find('.');
  const std::string_view inteira = campo.substr(0, ponto);
  const std::string_view decimais = ponto == std::string_view::npos ? std::string_view() : campo.substr(ponto + 1);
  auto digitos = [](std::string_view parte) {
    return parte.find_first_not_of("0123456789") == std::string_view::npos;
  };
  double valor = 0;
  bool valido = !inteira.empty() && (ponto == std::string_view::npos || !decimais.empty()) && digitos(inteira) &&
                digitos(decimais);
  if (valido) {
    const auto [fim, erro] = std::from_chars(campo.data(), campo.data() + campo.size(), valor, std::chars_format::fixed);
    valido = erro == std::errc() && fim == campo.data() + campo.size();
  }
  if (!valido) throw Defeito{std::string(oQue) + " " + Aspas(campo) + " não é um número de milissegundos"};
  return valor;
}

int NumeroDaFuncaoOuDefeito(std::string_view campo) {
  const int funcao = NumeroDaFuncao(campo);
  if (funcao == 0) throw Defeito{Aspas(campo) + " não é uma das onze funções da biblioteca"};
  return funcao;
}

// EnviaSerial's port letter: 'S', or an unprintable byte as '[0D]'.
int PortaSerial(std::string_view campo) {
  if (campo.size() >= 3 && campo.front() == '\'' && campo.back() == '\'') {
    const std::string_view letra = campo.substr(1, campo.size() - 2);
    if (letra.size() == 1) return static_cast<unsigned char>(letra.front());
    if (letra.size() == 4 && letra.front() == '[' && letra.back() == ']') {
      if (const auto byte = Numero<unsigned char>(letra.substr(1, 2), 16)) return *byte;
    }
  }
  throw Defeito{"a porta serial " + Aspas(campo) + " não é uma letra entre apóstrofos ('S', 'R' ou como '[0D]')"};
}

// The display text between its double quotes, its escapes undone.
std::string TextoDoDisplay(std::string_view campo) {
  if (campo.size() < 2 || campo.front() != '"' || campo.back() != '"')
    throw Defeito{"o texto do display não está entre aspas: " + Citado(campo)};
  const std::string_view dentro = campo.substr(1, campo.size() - 2);
  for (std::size_t i = 0; i < dentro.size(); ++i) {
    if (dentro[i] == '\\') ++i;
    else if (dentro[i] == '"') throw Defeito{"o texto do display tem uma aspa sem barra invertida: " + Citado(campo)};
  }
  auto texto = TextoDesescapado(dentro);
  if (!texto)
    throw Defeito{"o texto do display tem uma barra invertida que não é \\t, \\r, \\n, \\\\, \\\" nem \\xHH: " +
                  Citado(campo)};
  return std::move(*texto);
}

void LeArgumentos(std::string_view campo, int versao, Registro& registro) {
  const std::string_view nome = device::NomeCurto(registro.funcao);
  const auto indice = static_cast<std::size_t>(registro.funcao - 1);
  const std::size_t esperados = indice < device::kFuncoes.size() ? device::kFuncoes[indice].argumentosInteiros : 0;
  std::vector<std::string_view> partes;
  if (registro.funcao == kEscreveDisplay) {
    const std::size_t separador = campo.find(", ");
    if (separador == std::string_view::npos)
      throw Defeito{"EscreveDisplay pede o terminal e o texto entre aspas: " + Citado(campo)};
    partes.push_back(campo.substr(0, separador));
    registro.temTexto = true;
    const std::string_view texto = campo.substr(separador + 2);
    registro.textoNulo = versao >= 2 && texto == kTextoNulo;
    if (!registro.textoNulo) registro.texto = TextoDoDisplay(texto);
  } else {
    partes = Divide(campo, ", ");
  }
  if (partes.size() != esperados)
    throw Defeito{std::string(nome) + " pede " + std::to_string(esperados) + " argumento(s) inteiro(s); a linha traz " +
                  Aspas(campo)};
  for (std::size_t i = 0; i < partes.size(); ++i) {
    if (registro.funcao == kEnviaSerial && i == 1) {
      const auto byte = partes[i].starts_with("0x") ? Numero<unsigned char>(partes[i].substr(2), 16) : std::nullopt;
      if (!byte) throw Defeito{"o byte " + Aspas(partes[i]) + " de EnviaSerial não é um byte em hexadecimal (0x41)"};
      registro.argumentos.push_back(*byte);
    } else if (registro.funcao == kEnviaSerial && i == 2) {
      registro.argumentos.push_back(PortaSerial(partes[i]));
    } else {
      registro.argumentos.push_back(NumeroOuDefeito<int>(partes[i], "o argumento"));
    }
  }
}

int Resultado(std::string_view campo, int funcao) {
  if (funcao != kLerBuffer) return NumeroOuDefeito<int>(campo, "o resultado");
  const auto valor = campo.starts_with("0x") ? Numero<std::uint32_t>(campo.substr(2), 16) : std::nullopt;
  if (!valor) throw Defeito{"o resultado " + Aspas(campo) + " de LerBuffer não está em hexadecimal (0x41)"};
  return static_cast<int>(*valor);
}

void LeRegistro(const std::vector<std::string_view>& campos, int versao, Registro& registro) {
  if (campos.size() != kCamposDaChamada && campos.size() != kCamposDaSerie)
    throw Defeito{"a linha tem " + std::to_string(campos.size()) +
                  " campo(s); uma chamada tem 5, separados por tabulações (7 quando repetida)"};
  registro.argumentos.clear();
  registro.temTexto = false;
  registro.texto.clear();
  registro.textoNulo = false;
  registro.repeticoes = 1;
  registro.duracao = 0;
  registro.milissegundos = Milissegundos(campos[0], "o tempo");
  registro.thread = NumeroOuDefeito<std::uint32_t>(campos[1], "a thread");
  registro.funcao = NumeroDaFuncaoOuDefeito(campos[2]);
  LeArgumentos(campos[3], versao, registro);
  registro.resultado = Resultado(campos[4], registro.funcao);
  if (campos.size() == kCamposDaSerie) {
    registro.repeticoes = NumeroOuDefeito<std::uint64_t>(campos[5], "o número de repetições");
    if (registro.repeticoes < 2)
      throw Defeito{"uma chamada repetida tem 2 repetições ou mais, não " + Citado(campos[5])};
    // Only a wait folds: the bytes a terminal sent are one line each, with
    // the time each came, and a line that counted them would leave the
    // replay no time for the bytes after the first.
    if (registro.funcao == kLerBuffer && registro.resultado != 0)
      throw Defeito{"LerBuffer deu " + Citado(campos[4]) + " e conta " + Citado(campos[5]) +
                    " repetições: só uma leitura vazia (0x00) se repete; cada byte que o terminal mandou é uma linha"};
    registro.duracao = Milissegundos(campos[6], "a duração");
  }
}

// A line of the trace that the virtual terminal saved before recordings had
// a header: time, function, arguments, result.
bool RastroSemCabecalho(const std::vector<std::string_view>& campos) {
  return campos.size() == 4 && Numero<std::uint32_t>(campos[0]) && NumeroDaFuncao(campos[1]) != 0;
}

Cabecalho LeCabecalho(const std::vector<std::string_view>& campos) {
  if (campos.empty() || campos[0] != kNome) {
    if (RastroSemCabecalho(campos))
      throw Defeito{"é um rastro salvo por uma versão anterior do terminal virtual, sem cabeçalho: não é uma "
                    "gravação que este programa lê"};
    throw Defeito{"não é uma gravação: a primeira linha não começa por " + std::string(kNome)};
  }
  if (campos.size() < 2) throw Defeito{"o cabeçalho termina antes da versão do formato"};
  const int versao = NumeroOuDefeito<int>(campos[1], "a versão do formato");
  const std::string lida = "; este programa lê as versões " + std::to_string(kPrimeiraVersao) + " a " +
                           std::to_string(kVersao);
  if (versao > kVersao)
    throw Defeito{"a gravação está na versão " + std::to_string(versao) + " do formato, mais nova" + lida +
                  ": use um programa mais novo"};
  if (versao < kPrimeiraVersao)
    throw Defeito{"a gravação está na versão " + std::to_string(versao) + " do formato, que não existe" + lida};
  if (campos.size() != kCamposDoCabecalho)
    throw Defeito{"o cabeçalho tem " + std::to_string(campos.size()) + " campo(s); o da versão " +
                  std::to_string(versao) + " tem " + std::to_string(kCamposDoCabecalho)};
  if (campos[7] != "clara" && campos[7] != "oculta")
    throw Defeito{"o último campo do cabeçalho é " + Aspas(campos[7]) + ", e não \"clara\" nem \"oculta\""};
  Cabecalho cabecalho;
  cabecalho.versao = versao;
  cabecalho.versaoGravador = campos[2];
  cabecalho.data = campos[3];
  cabecalho.biblioteca = campos[4];
  cabecalho.versaoBiblioteca = campos[5];
  cabecalho.programa = campos[6];
  cabecalho.oculta = campos[7] == "oculta";
  return cabecalho;
}

}  // namespace

void LeitorDeGravacao::LeLinha(std::string_view linha) {
  ++numero_;
  if (linha.ends_with('\r')) linha.remove_suffix(1);
  if (linha.empty()) return;
  Divide(linha, "\t", campos_);
  if (versao_ == 0) {
    const formato::Cabecalho cabecalho = LeCabecalho(campos_);
    versao_ = cabecalho.versao;
    destino_.Cabecalho(cabecalho);
  } else {
    LeRegistro(campos_, versao_, registro_);
    destino_.Registro(registro_);
  }
}

bool LeitorDeGravacao::Acrescenta(std::string_view pedaco) {
  if (acabou_ || erro_) return false;
  if (const std::size_t zero = pedaco.find('\0'); zero != std::string_view::npos) {
    pedaco = pedaco.substr(0, zero);  // the room a recorder that died left zeroed
    acabou_ = true;
  }
  try {
    if (!resto_.empty()) {
      const std::size_t fim = pedaco.find('\n');
      if (fim == std::string_view::npos) {
        resto_ += pedaco;
        return !acabou_;
      }
      resto_ += pedaco.substr(0, fim);
      pedaco.remove_prefix(fim + 1);
      LeLinha(resto_);
      resto_.clear();
    }
    for (std::size_t fim; (fim = pedaco.find('\n')) != std::string_view::npos; pedaco.remove_prefix(fim + 1))
      LeLinha(pedaco.substr(0, fim));
    resto_ = pedaco;
  } catch (const Defeito& defeito) {
    erro_ = ErroDeLeitura{numero_, defeito.mensagem};
  }
  return !acabou_ && !erro_;
}

std::optional<ErroDeLeitura> LeitorDeGravacao::Termina() {
  if (erro_) return erro_;
  if (!resto_.empty())
    return ErroDeLeitura{numero_ + 1, "a linha está cortada: o arquivo termina no meio dela, sem o fim de linha"};
  if (versao_ == 0) return ErroDeLeitura{numero_ == 0 ? 1 : numero_, "o arquivo está vazio: falta o cabeçalho"};
  return std::nullopt;
}

std::variant<Gravacao, ErroDeLeitura> LeGravacao(std::string_view texto) {
  struct NaMemoria : LeitorDeGravacao::Destino {
    Gravacao gravacao;
    void Cabecalho(const formato::Cabecalho& cabecalho) override { gravacao.cabecalho = cabecalho; }
    void Registro(const formato::Registro& registro) override { gravacao.registros.push_back(registro); }
  } naMemoria;
  LeitorDeGravacao leitor(naMemoria);
  leitor.Acrescenta(texto);
  if (auto erro = leitor.Termina()) return std::move(*erro);
  return std::move(naMemoria.gravacao);
}

}  // namespace kova::formato
