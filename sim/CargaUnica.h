// A run the environment names (a replay, a script) loaded at the program's
// first library call and at no other. Plain C++ with no Windows calls.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace kova {

// The file the report of the environment's run goes to as it goes and when
// it ends.
inline constexpr wchar_t kVariavelRelatorio[] = L"KOVASIM_RELATORIO";

// The run the environment names is loaded at the program's first library
// call and at no other: whatever that loading meets (a file it cannot read,
// memory running out), its failure is told once and every later call goes on
// with the simulation, never reading the file again.
class CargaUnica {
 public:
  // What `carrega` does is to load and start the run and give back what
  // the operator must be told (empty: nothing). Run at the first call only;
  // an exception it lets out (memory running out while it made its text,
  // say) ends the loading all the same and is told as memory running out.
  // Every other call gives nothing at once.
  std::wstring Carrega(const std::function<std::wstring()>& carrega);

 private:
  std::atomic<bool> feita_{false};
  std::once_flag umaVez_;
};

}  // namespace kova
