// The control API's paths, one constant each, shared by its routes (Rotas.h)
// and its client (cliente/Comando.cpp): "{n}" stands for a terminal's
// number, "{porta}" for a serial port's letter.
#pragma once

namespace kova::controle::caminho {

inline constexpr char kTerminal[] = "/v1/terminais/{n}";
inline constexpr char kPresente[] = "/v1/terminais/{n}/presente";
inline constexpr char kBytes[] = "/v1/terminais/{n}/bytes";
inline constexpr char kPausa[] = "/v1/terminais/{n}/pausa";
inline constexpr char kRuido[] = "/v1/terminais/{n}/ruido";
inline constexpr char kLeitura[] = "/v1/terminais/{n}/leitura";
inline constexpr char kEsc[] = "/v1/terminais/{n}/esc";
inline constexpr char kTimeoutLeitor[] = "/v1/terminais/{n}/timeout-leitor";
inline constexpr char kDisplay[] = "/v1/terminais/{n}/display";
inline constexpr char kSerial[] = "/v1/terminais/{n}/serial/{porta}";
inline constexpr char kChamadas[] = "/v1/chamadas";
inline constexpr char kContagem[] = "/v1/chamadas/contagem";
inline constexpr char kReproducao[] = "/v1/reproducao";
inline constexpr char kRelatorioDaReproducao[] = "/v1/reproducao/relatorio";
inline constexpr char kRoteiro[] = "/v1/roteiro";
inline constexpr char kRelatorioDoRoteiro[] = "/v1/roteiro/relatorio";
inline constexpr char kEspera[] = "/v1/espera";
inline constexpr char kVersao[] = "/v1/versao";
inline constexpr char kOpenApi[] = "/v1/openapi.json";
inline constexpr char kEstado[] = "/v1/estado";
inline constexpr char kReinicia[] = "/v1/reinicia";
inline constexpr char kRecusaSerial[] = "/v1/recusa-serial";
inline constexpr char kCustoChamada[] = "/v1/custo-chamada";

}  // namespace kova::controle::caminho
