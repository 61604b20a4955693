// Owning handles for the GDI objects that windows create (fonts, brushes):
// each is deleted when its owner goes.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace win {

struct ApagaObjetoGdi {
  void operator()(HGDIOBJ objeto) const { DeleteObject(objeto); }
};

using Fonte = std::unique_ptr<std::remove_pointer_t<HFONT>, ApagaObjetoGdi>;
using Pincel = std::unique_ptr<std::remove_pointer_t<HBRUSH>, ApagaObjetoGdi>;

}  // namespace win
