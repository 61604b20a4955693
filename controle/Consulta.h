// The query of a request's path ("desde=3&funcao=LerBuffer"): its names and
// values, each decoded ('+' a space, "%HH" a byte). Plain C++, shared by the
// API and the tests that check its traffic.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kova::controle {

// A name given twice keeps its last value; a name without '=' has an empty value.
std::map<std::string, std::string> Consulta(std::string_view consulta);

}  // namespace kova::controle
