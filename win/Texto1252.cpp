// Windows-1252 <-> UTF-16 through the system's code page tables.
#include "Texto1252.h"

#include <windows.h>

#include "PaginaDeCodigo.h"

namespace win {
namespace {
constexpr UINT kCodePage = 1252;
}

std::wstring ParaJanela(std::string_view texto) { return ParaUtf16(kCodePage, texto); }

std::string DaJanela(std::wstring_view texto) { return DeUtf16(kCodePage, texto); }

}  // namespace win
