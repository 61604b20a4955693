// The local date and time, written with the system's own formatting.
#include "DataDeAgora.h"

#include <windows.h>

namespace win {

std::string DataDeAgora() {
  SYSTEMTIME agora{};
  GetLocalTime(&agora);
  char texto[32];
  wsprintfA(texto, "%04u-%02u-%02u %02u:%02u:%02u", agora.wYear, agora.wMonth, agora.wDay, agora.wHour, agora.wMinute,
            agora.wSecond);
  return texto;
}

}  // namespace win
