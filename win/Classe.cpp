// Registers window classes, skipping those the module already has.
#include "Classe.h"

namespace win {

void RegistraClasse(const DadosClasse& dados) {
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  if (GetClassInfoExW(dados.modulo, dados.nome, &classe)) return;
  classe = WNDCLASSEXW{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = dados.procedimento;
  classe.hInstance = dados.modulo;
  classe.hCursor = dados.cursor;
  classe.hbrBackground = dados.fundo;
  classe.hIcon = dados.icone;
  classe.hIconSm = dados.icone;
  classe.lpszClassName = dados.nome;
  RegisterClassExW(&classe);
}

}  // namespace win
