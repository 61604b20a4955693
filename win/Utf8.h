// The two conversions between UTF-8 (messages written to files) and UTF-16
// (what windows and the system's file functions speak).
#pragma once

#include <string>
#include <string_view>

namespace win {

std::wstring DeUtf8(std::string_view texto);
std::string ParaUtf8(std::wstring_view texto);

}  // namespace win
