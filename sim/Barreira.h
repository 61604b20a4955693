// The barrier at every edge where our DLL's code meets code that is not
// ours: an exported function's return to its caller, the panel's thread's
// own procedure. No C++ exception may cross it, since the other side may not
// even be C++: an error inside (memory running out while recording a call,
// say) gives the failure value instead (0, or nothing).
#pragma once

#include <type_traits>

namespace kova {

template <typename F>
auto Barreira(F&& corpo) noexcept -> decltype(corpo()) {
  using Resultado = decltype(corpo());
  try {
    return corpo();
  } catch (...) {
    if constexpr (!std::is_void_v<Resultado>) return Resultado{};
  }
}

}  // namespace kova
