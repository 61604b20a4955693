// The clock the program reads: the system's local time unless a test set
// another.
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

std::function<std::int64_t()>& RelogioMonotonico() {
  static std::function<std::int64_t()> relogio;
  return relogio;
}

std::int64_t ContadorDoSistema() {
  static const std::int64_t frequencia = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<std::int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER contagem;
  QueryPerformanceCounter(&contagem);
  const auto c = static_cast<std::int64_t>(contagem.QuadPart);
  return c / frequencia * 1'000'000 + c % frequencia * 1'000'000 / frequencia;
}

}  // namespace

TDateTime Now() { return Relogio() ? Relogio()() : RelogioDoSistema(); }

std::int64_t SecondsBetween(TDateTime a, TDateTime b) {
  return std::llabs(a.milissegundos - b.milissegundos) / 1000;
}

void DefineRelogio(std::function<TDateTime()> relogio) { Relogio() = std::move(relogio); }

std::int64_t Microssegundos() { return RelogioMonotonico() ? RelogioMonotonico()() : ContadorDoSistema(); }

void DefineRelogioMonotonico(std::function<std::int64_t()> relogio) { RelogioMonotonico() = std::move(relogio); }

}  // namespace vcl
