// The system's text for an error code.
#include "TextoDoErro.h"

namespace win {

std::wstring TextoDoErro(DWORD erro) {
  wchar_t* texto = nullptr;
  const DWORD tamanho = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, erro, 0,
      reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::wstring resultado(texto != nullptr ? texto : L"", tamanho);
  LocalFree(texto);
  while (!resultado.empty() && (resultado.back() == L'\n' || resultado.back() == L'\r' || resultado.back() == L' '))
    resultado.pop_back();
  if (resultado.empty()) resultado = L"erro " + std::to_wstring(erro);
  return resultado;
}

}  // namespace win
