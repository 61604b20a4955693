// A path's last part: the file's name.
#pragma once

#include <string>

namespace win {

inline std::wstring NomeDoArquivo(const std::wstring& caminho) {
  const auto barra = caminho.find_last_of(L"\\/");
  return barra == std::wstring::npos ? caminho : caminho.substr(barra + 1);
}

}  // namespace win
