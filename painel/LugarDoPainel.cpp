// Keeps the panel's place in the user's registry, one key per program.
#include "LugarDoPainel.h"

#include <string>

#include "CaminhoDoModulo.h"

namespace kova::painel {
namespace {

constexpr wchar_t kRaiz[] = L"Software\\KovaSim\\Painel\\";

// The key of the running program: its file name, so that each program keeps
// its own place.
std::wstring Chave() {
  const std::wstring caminho = win::CaminhoDoModulo(nullptr);
  return kRaiz + caminho.substr(caminho.find_last_of(L"\\/") + 1);
}

std::optional<DWORD> Le(const std::wstring& chave, const wchar_t* nome) {
  DWORD valor = 0;
  DWORD tamanho = sizeof valor;
  if (RegGetValueW(HKEY_CURRENT_USER, chave.c_str(), nome, RRF_RT_REG_DWORD, nullptr, &valor, &tamanho) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return valor;
}

void Grava(const std::wstring& chave, const wchar_t* nome, DWORD valor) {
  RegSetKeyValueW(HKEY_CURRENT_USER, chave.c_str(), nome, REG_DWORD, &valor, sizeof valor);
}

}  // namespace

std::optional<Lugar> LugarLembrado() {
  const std::wstring chave = Chave();
  const auto left = Le(chave, L"Left");
  const auto top = Le(chave, L"Top");
  const auto compacta = Le(chave, L"Compacta");
  if (!left || !top || !compacta) return std::nullopt;
  return Lugar{POINT{static_cast<LONG>(*left), static_cast<LONG>(*top)},
               *compacta != 0 ? Forma::Compacta : Forma::Completa};
}

void LembraLugar(const Lugar& lugar) {
  const std::wstring chave = Chave();
  Grava(chave, L"Left", static_cast<DWORD>(lugar.canto.x));
  Grava(chave, L"Top", static_cast<DWORD>(lugar.canto.y));
  Grava(chave, L"Compacta", lugar.forma == Forma::Compacta ? 1 : 0);
}

}  // namespace kova::painel
