// The control API's paths of one terminal: what it sends the program (bytes,
// pauses, noise, a scan, ESC, the reader's time-out), whether it answers,
// and what the program did to it (its display, its serial ports).
#include <array>

#include "Rotas.h"
#include "Texto1252Json.h"

namespace kova::controle {
namespace {

Json Display(const kova::Terminal& terminal) {
  Json linhas = Json::array();
  for (int linha = 1; linha <= KovaSim_LinhasDisplay; ++linha) linhas.push_back(Utf8De1252(terminal.Linha(linha)));
  return {{"linhas", linhas},
          {"cursor",
           {{"linha", terminal.LinhaCursor()}, {"coluna", terminal.ColunaCursor()}, {"estilo", terminal.EstiloCursor()}}}};
}

std::string Serial(const kova::Terminal& terminal, char porta) {
  const auto& bytes = terminal.Serial(porta);
  return Utf8De1252(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Json Descricao(const Rede& rede, int numero) {
  const kova::Terminal& terminal = rede.Consulta(numero);
  return {{"terminal", numero},
          {"presente", terminal.Presente()},
          {"pendentes", terminal.Pendentes()},
          {"ruido", terminal.Ruido()},
          {"leitorArmado", terminal.LeitorArmado()},
          {"display", Display(terminal)},
          {"serial", {{"S", Serial(terminal, 'S')}, {"R", Serial(terminal, 'R')}}}};
}

Resultado Pendentes(const Rede& rede, int terminal) {
  return {200, {{"pendentes", rede.Consulta(terminal).Pendentes()}}};
}

// A key of the reader (a scan, ESC, its time-out): 409 when it is not armed.
template <typename Tecla>
Resultado DoLeitor(const Contexto& c, Tecla tecla) {
  const int terminal = Terminal(c);
  const auto trava = c.rede.Trava();
  if (!tecla(terminal))
    throw ErroApi{409, "O leitor do terminal " + std::to_string(terminal) + " n\u00e3o est\u00e1 armado."};
  return Pendentes(c.rede, terminal);
}

const std::array kRotas = {
    Rota{"GET", caminho::kTerminal,
         [](const Contexto& c) {
           const int terminal = Terminal(c);
           const auto trava = c.rede.Trava();
           return Resultado{200, Descricao(c.rede, terminal)};
         }},
    Rota{"PUT", caminho::kPresente,
         [](const Contexto& c) {
           const int terminal = Terminal(c);
           const bool presente = Booleano(c.corpo, "presente");
           const auto trava = c.rede.Trava();
           c.rede.DefinePresente(terminal, presente);
           return Resultado{200, {{"presente", c.rede.Consulta(terminal).Presente()}}};
         }},
    Rota{"POST", caminho::kBytes,
         [](const Contexto& c) {
           const int terminal = Terminal(c);
           const std::string bytes = Bytes(c.corpo, "bytes");
           const auto trava = c.rede.Trava();
           c.rede.EnfileiraBytes(terminal, std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
           return Pendentes(c.rede, terminal);
         }},
    Rota{"POST", caminho::kPausa,
         [](const Contexto& c) {
           const int terminal = Terminal(c);
           const int leituras = Inteiro(c.corpo, "leituras", 1, 1'000'000);
           const auto trava = c.rede.Trava();
           c.rede.EnfileiraPausa(terminal, leituras);
           return Pendentes(c.rede, terminal);
         }},
    Rota{"PUT", caminho::kRuido,
         [](const Contexto& c) {
           const int terminal = Terminal(c);
           const int valor = Inteiro(c.corpo, "valor", 0, 255);
           const auto trava = c.rede.Trava();
           c.rede.DefineRuido(terminal, valor);
           return Resultado{200, {{"ruido", c.rede.Consulta(terminal).Ruido()}}};
         }},
    Rota{"POST", caminho::kLeitura,
         [](const Contexto& c) {
           const std::string codigo = Bytes(c.corpo, "codigo");
           return DoLeitor(c, [&](int terminal) { return c.rede.Leitura(terminal, codigo); });
         }},
    Rota{"POST", caminho::kEsc,
         [](const Contexto& c) { return DoLeitor(c, [&](int terminal) { return c.rede.TeclaEsc(terminal); }); }},
    Rota{"POST", caminho::kTimeoutLeitor,
         [](const Contexto& c) { return DoLeitor(c, [&](int terminal) { return c.rede.TimeoutLeitor(terminal); }); }},
    Rota{"GET", caminho::kDisplay,
         [](const Contexto& c) {
           const int terminal = Terminal(c);
           const auto trava = c.rede.Trava();
           return Resultado{200, Display(c.rede.Consulta(terminal))};
         }},
    Rota{"GET", caminho::kSerial,
         [](const Contexto& c) {
           const int terminal = Terminal(c);
           const auto trava = c.rede.Trava();
           const kova::Terminal& estado = c.rede.Consulta(terminal);
           const char porta = c.porta.at(0);
           return Resultado{200, {{"porta", c.porta},
                                  {"bytes", Serial(estado, porta)},
                                  {"quantidade", estado.Serial(porta).size()}}};
         }},
};

}  // namespace

std::span<const Rota> RotasDeTerminais() { return kRotas; }

}  // namespace kova::controle
