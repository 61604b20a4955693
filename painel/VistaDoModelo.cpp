// The panel's one look at the model, under its lock: copies only.
#include "VistaDoModelo.h"

#include <algorithm>

#include "Protocolo.h"

namespace kova::painel {

VistaDoModelo LeModelo(const Rede& rede, int terminal, std::uint64_t chamadasVistas) {
  VistaDoModelo vista;
  vista.aberta = rede.ComunicacaoAberta();
  vista.protocolo = rede.Protocolo();
  const Terminal& consultado = rede.Consulta(terminal);
  vista.display = {{consultado.Linha(1), consultado.Linha(2)},
                   consultado.LinhaCursor(),
                   consultado.ColunaCursor(),
                   consultado.EstiloCursor()};
  vista.pendentes = consultado.Pendentes();
  vista.leitorArmado = consultado.LeitorArmado();
  vista.presente = consultado.Presente();
  vista.ruido = consultado.Ruido();
  vista.serial1 = consultado.Serial(device::kSerial1);
  vista.serial2 = consultado.Serial(device::kSerial2);
  vista.custo = rede.CustoChamada();
  vista.recusa = rede.RecusaSerialPendente();
  if (const Reproducao* reproducao = kova::reproducao::EmCurso(rede)) vista.reproducao = reproducao->Situacao();
  vista.roteiro = roteiro::SituacaoEmCurso(rede);

  const auto& chamadas = rede.Chamadas();
  vista.totalChamadas = rede.TotalChamadas();
  const std::uint64_t novas = vista.totalChamadas - chamadasVistas;
  const auto quantas = static_cast<std::size_t>(
      std::min<std::uint64_t>({novas, chamadas.size(), static_cast<std::uint64_t>(kLinhasNaLista)}));
  vista.perdidas = novas > quantas;
  vista.novas.assign(chamadas.end() - static_cast<std::ptrdiff_t>(quantas), chamadas.end());
  return vista;
}

}  // namespace kova::painel
