// A strict little XML reader for tests that check a file our programs write
// (the JUnit verdict): elements, attributes and text, the five predefined
// entities and numeric character references; anything not well formed is
// refused.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teste {

struct ElementoXml {
  std::string nome;
  std::map<std::string, std::string> atributos;  // values with their references resolved (UTF-8)
  std::vector<ElementoXml> filhos;
  std::string texto;  // the character data directly inside, resolved
};

// The document's root element; nothing, with why in `erro`, when it is not
// well formed.
std::optional<ElementoXml> LeXml(std::string_view texto, std::string* erro = nullptr);

}  // namespace teste
