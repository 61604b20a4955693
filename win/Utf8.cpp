// Converting between UTF-8 and UTF-16 with the system's own tables.
#include "Utf8.h"

#include <windows.h>

#include "PaginaDeCodigo.h"

namespace win {

std::wstring DeUtf8(std::string_view texto) { return ParaUtf16(CP_UTF8, texto); }

std::string ParaUtf8(std::wstring_view texto) { return DeUtf16(CP_UTF8, texto); }

}  // namespace win
