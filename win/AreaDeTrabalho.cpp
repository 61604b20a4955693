// Asks the system for the work area of the screen a window is on.
#include "AreaDeTrabalho.h"

namespace win {

RECT AreaDeTrabalho(HWND janela) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(janela, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
  // No answer for the window's screen: the primary screen's.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace win
