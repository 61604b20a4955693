// Text between a code page's bytes and UTF-16, through the system's own
// tables: the one conversion behind the Windows-1252 and the UTF-8 helpers.
#pragma once

#include <string>
#include <string_view>

namespace win {

std::wstring ParaUtf16(unsigned pagina, std::string_view texto);
std::string DeUtf16(unsigned pagina, std::wstring_view texto);

}  // namespace win
