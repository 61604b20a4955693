// The local date and time, written with the system's own formatting.
#include "DataDeAgora.h"

namespace win {

std::string TextoDaData(const SYSTEMTIME& data) {
  char texto[32];
  wsprintfA(texto, "%04u-%02u-%02u %02u:%02u:%02u", data.wYear, data.wMonth, data.wDay, data.wHour, data.wMinute,
            data.wSecond);
  return texto;
}

std::string DataDeAgora() {
  SYSTEMTIME agora{};
  GetLocalTime(&agora);
  return TextoDaData(agora);
}

}  // namespace win
