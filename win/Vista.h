// A view of a file or section mapped into the process (MapViewOfFile) that
// unmaps itself; null holds nothing.
#pragma once

#include <windows.h>

#include <memory>

namespace win {

struct Desmapeia {
  void operator()(void* vista) const { UnmapViewOfFile(vista); }
};
using Vista = std::unique_ptr<void, Desmapeia>;

}  // namespace win
