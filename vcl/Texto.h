// Texts of the program's data model are Windows-1252 byte strings; windows
// speak UTF-16. These are the only two conversions between them.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

// A text of single-byte Windows-1252 characters; it may hold zero bytes.
using AnsiString = std::string;

std::wstring ParaJanela(std::string_view texto);   // Windows-1252 -> UTF-16
AnsiString DaJanela(std::wstring_view texto);       // UTF-16 -> Windows-1252

}  // namespace vcl
