// A label's room on its line in its parent and its place within that room.
#include "Rotulo.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace vcl {
namespace {

bool MesmoPai(const TLinhaDesign& a, const TLinhaDesign& b) {
  return std::wstring_view(a.pai != nullptr ? a.pai : L"") == std::wstring_view(b.pai != nullptr ? b.pai : L"");
}

bool MesmaLinha(const TLinhaDesign& a, const TLinhaDesign& b) {
  return a.top < b.top + b.height && b.top < a.top + a.height;
}

int Direita(const TLinhaDesign& linha) { return linha.left + linha.width; }
int Baixo(const TLinhaDesign& linha) { return linha.top + linha.height; }

// Another component of the same parent.
bool Irma(const TLinhaDesign& outra, const TLinhaDesign& rotulo) {
  return std::wstring_view(outra.nome) != rotulo.nome && MesmoPai(outra, rotulo);
}

// The width of the label's parent where the rows hold it (a group box); the
// form's own row is not among them.
std::optional<int> LarguraDoPai(const TLinhaDesign& rotulo, std::span<const TLinhaDesign> linhas) {
  if (rotulo.pai == nullptr) return std::nullopt;
  for (const auto& linha : linhas)
    if (std::wstring_view(linha.nome) == rotulo.pai) return linha.width;
  return std::nullopt;
}

}  // namespace

TEspacoRotulo EspacoDoRotulo(const TLinhaDesign& rotulo, std::span<const TLinhaDesign> linhas) {
  int margemEsquerda = rotulo.left;
  int margemDireita = Direita(rotulo);
  bool vizinhoAEsquerda = false;
  bool vizinhoADireita = false;
  for (const auto& outra : linhas) {
    if (!Irma(outra, rotulo)) continue;
    margemEsquerda = std::min(margemEsquerda, outra.left);
    margemDireita = std::max(margemDireita, Direita(outra));
    if (MesmaLinha(outra, rotulo)) {
      vizinhoAEsquerda = vizinhoAEsquerda || Direita(outra) <= rotulo.left;
      vizinhoADireita = vizinhoADireita || outra.left >= Direita(rotulo);
    }
  }
  TEspacoRotulo espaco{rotulo.left, Direita(rotulo), Baixo(rotulo), 0};
  if (rotulo.borda == TBorda::Direita) {
    espaco.esquerda = vizinhoAEsquerda ? rotulo.left : margemEsquerda;
    espaco.limite = vizinhoAEsquerda ? espaco.esquerda : 0;
  } else {
    espaco.direita = vizinhoADireita ? Direita(rotulo) : margemDireita;
    espaco.limite = vizinhoADireita ? espaco.direita : LarguraDoPai(rotulo, linhas).value_or(espaco.direita);
  }

  int margemBaixo = Baixo(rotulo);
  std::optional<int> abaixo;
  for (const auto& outra : linhas) {
    if (!Irma(outra, rotulo)) continue;
    margemBaixo = std::max(margemBaixo, Baixo(outra));
    const bool naColuna = outra.left < espaco.direita && espaco.esquerda < Direita(outra);
    if (naColuna && outra.top >= Baixo(rotulo)) abaixo = std::min(abaixo.value_or(outra.top), outra.top);
  }
  espaco.baixo = abaixo.value_or(margemBaixo);
  return espaco;
}

RECT LugarDoRotulo(const TLinhaDesign& linha, const TEspacoRotulo& espaco, SIZE texto,
                   const std::function<int(int)>& escala) {
  const LONG topo = escala(linha.top);
  const LONG baixo = std::min<LONG>(topo + texto.cy, escala(espaco.baixo));
  if (linha.borda == TBorda::Direita) {
    const LONG direita = escala(Direita(linha));
    return RECT{std::max<LONG>(direita - texto.cx, escala(espaco.limite)), topo, direita, baixo};
  }
  const LONG esquerda = escala(linha.left);
  return RECT{esquerda, topo, std::min<LONG>(esquerda + texto.cx, escala(espaco.limite)), baixo};
}

}  // namespace vcl
