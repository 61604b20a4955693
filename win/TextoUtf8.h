// UTF-8 text (the recording format's messages) for a window.
#pragma once

#include <string>
#include <string_view>

namespace win {

std::wstring DeUtf8(std::string_view texto);  // UTF-8 -> UTF-16

}  // namespace win
