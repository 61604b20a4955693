// A request's query read into names and values (Consulta.h).
#include "Consulta.h"

#include <cctype>

namespace kova::controle {
namespace {

std::string Decodifica(std::string_view texto) {
  std::string saida;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '+') {
      saida += ' ';
    } else if (texto[i] == '%' && i + 2 < texto.size() && std::isxdigit(static_cast<unsigned char>(texto[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(texto[i + 2]))) {
      saida += static_cast<char>(std::stoi(std::string(texto.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      saida += texto[i];
    }
  }
  return saida;
}

}  // namespace

std::map<std::string, std::string> Consulta(std::string_view consulta) {
  std::map<std::string, std::string> nomes;
  while (!consulta.empty()) {
    const auto e = consulta.find('&');
    const std::string_view par = consulta.substr(0, e);
    consulta = e == std::string_view::npos ? std::string_view() : consulta.substr(e + 1);
    if (par.empty()) continue;
    const auto igual = par.find('=');
    nomes[Decodifica(par.substr(0, igual))] = igual == std::string_view::npos ? "" : Decodifica(par.substr(igual + 1));
  }
  return nomes;
}

}  // namespace kova::controle
