// Texts of the program's data model are Windows-1252 byte strings; windows
// speak UTF-16. The two conversions between them are the shared ones.
#pragma once

#include <string>

#include "Texto1252.h"

namespace vcl {

// A text of single-byte Windows-1252 characters; it may hold zero bytes.
using AnsiString = std::string;

using win::DaJanela;    // UTF-16 -> Windows-1252
using win::ParaJanela;  // Windows-1252 -> UTF-16

}  // namespace vcl
