#include "Clock.h"

#include <windows.h>

#include <cstdlib>
#include <utility>

namespace vcl {
namespace {

std::function<TDateTime()>& Relogio() {
  static std::function<TDateTime()> relogio;
  return relogio;
}

TDateTime RelogioDoSistema() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  FILETIME arquivo;
  SystemTimeToFileTime(&local, &arquivo);
  ULARGE_INTEGER centenasDeNanossegundos;
  centenasDeNanossegundos.LowPart = arquivo.dwLowDateTime;
  centenasDeNanossegundos.HighPart = arquivo.dwHighDateTime;
  return TDateTime{static_cast<std::int64_t>(centenasDeNanossegundos.QuadPart / 10000)};
}

}  // namespace

TDateTime Now() { return Relogio() ? Relogio()() : RelogioDoSistema(); }

std::int64_t SecondsBetween(TDateTime a, TDateTime b) {
  return std::llabs(a.milissegundos - b.milissegundos) / 1000;
}

void DefineRelogio(std::function<TDateTime()> relogio) { Relogio() = std::move(relogio); }

}  // namespace vcl
