// The few functions of the replay and the script inside our DLL that the
// control API's paths call, for the native build of the fuzz targets: the
// same starts and ends on the network, the report kept in memory where the
// DLL's writes its file too (reproducao/ReproducaoNoProcesso.cpp and
// roteiro/RoteiroNoProcesso.cpp hold the real ones, with Windows calls; a
// script is made ready by roteiro/PreparoDoRoteiro.cpp in both).
#include <memory>
#include <string>
#include <variant>

#include "ExecucaoDoRoteiro.h"
#include "RelatorioDoRoteiro.h"
#include "ReproducaoNoProcesso.h"
#include "RoteiroNoProcesso.h"

namespace kova {
namespace {

// The last report and the name of what runs, as the DLL keeps them.
struct Relatorios {
  std::string nome;
  std::string ultimo;
};

Relatorios& DaReproducao() {
  static Relatorios relatorios;
  return relatorios;
}

Relatorios& DoRoteiro() {
  static Relatorios relatorios;
  return relatorios;
}

}  // namespace

namespace reproducao {

void Comeca(Rede& rede, std::unique_ptr<Reproducao> reproducao, std::string nome) {
  if (kova::reproducao::Reproduz(rede, std::move(reproducao),
                    [](const Reproducao& fim) { DaReproducao().ultimo = fim.Relatorio(DaReproducao().nome); }))
    DaReproducao().nome = std::move(nome);
}

std::string Relatorio(const Rede& rede) {
  const Reproducao* emCurso = kova::reproducao::EmCurso(rede);
  return emCurso != nullptr ? emCurso->Relatorio(DaReproducao().nome) : DaReproducao().ultimo;
}

}  // namespace reproducao

namespace roteiro {

void Comeca(Rede& rede, std::unique_ptr<ExecucaoDoRoteiro> execucao, std::string nome) {
  execucao->ComecaEm(rede.AgoraEmMilissegundos());
  rede.PoeAtendente(std::move(execucao), [](const Atendente& fim) {
    DoRoteiro().ultimo = Relatorio(static_cast<const ExecucaoDoRoteiro&>(fim), DoRoteiro().nome);
  });
  DoRoteiro().nome = std::move(nome);
}

std::string Relatorio(const Rede& rede) {
  const ExecucaoDoRoteiro* emCurso = EmCurso(rede);
  return emCurso != nullptr ? Relatorio(*emCurso, DoRoteiro().nome) : DoRoteiro().ultimo;
}

void Encerra(Rede& rede) {
  if (EmCurso(rede) != nullptr) rede.EncerraAtendente();
}

}  // namespace roteiro
}  // namespace kova
