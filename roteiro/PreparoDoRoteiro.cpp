// A script made ready from its text, and the script in progress: the plain
// part of RoteiroNoProcesso.h, which needs no Windows call.
#include <variant>

#include "ExecucaoDoRoteiro.h"
#include "RoteiroNoProcesso.h"

namespace kova::roteiro {

const ExecucaoDoRoteiro* EmCurso(const Rede& rede) {
  return dynamic_cast<const ExecucaoDoRoteiro*>(rede.AtendenteEmCurso());
}

std::string Estado(const Rede& rede) {
  const ExecucaoDoRoteiro* emCurso = EmCurso(rede);
  return emCurso != nullptr ? emCurso->Estado() : std::string();
}

std::variant<std::unique_ptr<ExecucaoDoRoteiro>, ErroDoRoteiro> Prepara(Rede& rede, std::string_view texto) {
  auto lido = LeRoteiro(texto);
  if (auto* erro = std::get_if<ErroDoRoteiro>(&lido)) return std::move(*erro);
  // Its start is set again when it starts; its patterns are made here.
  return std::make_unique<ExecucaoDoRoteiro>(std::move(std::get<Roteiro>(lido)), rede, 0);
}

}  // namespace kova::roteiro
