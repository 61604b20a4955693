// The control API's secret: what every request carries (Authorization:
// Bearer <chave>) so that only the user who started the program, who alone
// can read the port file (ArquivoDaPorta.h), gets in; another user of the
// same machine reaches the loopback port as well.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kova::controle {

// The secret KOVASIM_CONTROLE_CHAVE chooses, else a new random one (32
// bytes from the system's cryptographic generator, in hexadecimal); none
// when the variable's is not a valid one or the generator fails: then the
// API does not start.
std::optional<std::string> ChaveDoControle();

// Whether a chosen secret can go in the header as it is: 1 to 256 of the
// letters, digits and - . _ ~ + / =.
bool ChaveValida(std::string_view chave);

}  // namespace kova::controle
