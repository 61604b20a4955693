// The yardstick of the start-up benchmark: the least a Win32 window program
// does (one class, one window, shown, a message loop), built like the
// program (static C++ runtime).
#include <windows.h>

namespace {

LRESULT CALLBACK Procedimento(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam) {
  if (mensagem == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(janela, mensagem, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instancia, HINSTANCE, LPWSTR, int mostra) {
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = Procedimento;
  classe.hInstance = instancia;
  classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  classe.lpszClassName = L"KovaJanelaMinima";
  RegisterClassExW(&classe);
  HWND janela = CreateWindowExW(0, classe.lpszClassName, L"Janela mínima", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 618, 547, nullptr, nullptr, instancia, nullptr);
  ShowWindow(janela, mostra);
  UpdateWindow(janela);
  MSG mensagem;
  while (GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
  return 0;
}
