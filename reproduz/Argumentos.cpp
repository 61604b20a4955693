// Reading KovaReproduz's arguments and writing the program's command line.
#include "Argumentos.h"

#include <utility>

namespace kova::reproduz {
namespace {

// The rules of CommandLineToArgvW and the C runtime: backslashes count only
// before a quote.
std::wstring Citado(const std::wstring& argumento) {
  if (!argumento.empty() && argumento.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argumento;
  std::wstring citado = L"\"";
  std::size_t barras = 0;
  for (const wchar_t caractere : argumento) {
    if (caractere == L'\\') {
      ++barras;
      continue;
    }
    citado.append(caractere == L'"' ? barras * 2 + 1 : barras, L'\\');
    barras = 0;
    citado += caractere;
  }
  citado.append(barras * 2, L'\\');
  return citado + L"\"";
}

}  // namespace

std::optional<Pedido> LePedido(const std::vector<std::wstring>& argumentos) {
  Pedido pedido;
  std::optional<std::wstring> converte;
  const std::pair<const wchar_t*, std::optional<std::wstring>*> opcoes[] = {
      {L"--velocidade", &pedido.velocidade}, {L"--limite", &pedido.limite}, {L"--roteiro", &pedido.roteiro},
      {L"--junit", &pedido.junit},           {L"--converte", &converte}};
  std::size_t i = 0;
  for (;;) {
    std::optional<std::wstring>* opcao = nullptr;
    for (const auto& [nome, valor] : opcoes)
      if (i < argumentos.size() && argumentos[i] == nome) opcao = valor;
    if (opcao == nullptr) break;
    if (opcao->has_value() || i + 1 >= argumentos.size()) return std::nullopt;
    *opcao = argumentos[i + 1];
    i += 2;
  }
  if (converte) {
    if (i != 2 || argumentos.size() != 2) return std::nullopt;
    pedido.converte = true;
    pedido.gravacao = *converte;
    return pedido;
  }
  if (pedido.roteiro && pedido.velocidade) return std::nullopt;
  if (!pedido.roteiro) {
    if (i >= argumentos.size()) return std::nullopt;
    pedido.gravacao = argumentos[i++];
  }
  if (i >= argumentos.size()) return std::nullopt;
  pedido.programa = argumentos[i];
  pedido.argumentos.assign(argumentos.begin() + static_cast<std::ptrdiff_t>(i + 1), argumentos.end());
  return pedido;
}

std::wstring LinhaDeComando(const Pedido& pedido) {
  std::wstring linha = Citado(pedido.programa);
  for (const std::wstring& argumento : pedido.argumentos) linha += L" " + Citado(argumento);
  return linha;
}

}  // namespace kova::reproduz
