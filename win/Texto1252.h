// The two conversions between Windows-1252 byte strings (the terminal's and
// the program's texts) and UTF-16 (what windows speak), whatever the system
// code page.
#pragma once

#include <string>
#include <string_view>

namespace win {

std::wstring ParaJanela(std::string_view texto);  // Windows-1252 -> UTF-16
std::string DaJanela(std::wstring_view texto);    // UTF-16 -> Windows-1252

}  // namespace win
