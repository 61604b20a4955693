// Owning wrappers for the GDI objects the layer creates.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vcl {

struct ApagaObjetoGdi {
  void operator()(HGDIOBJ objeto) const { DeleteObject(objeto); }
};

using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, ApagaObjetoGdi>;
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, ApagaObjetoGdi>;

}  // namespace vcl
