// The integer conversion of every numeric field of the main window.
#pragma once

#include <cstdint>

#include "AnsiString.h"

// Optional leading blanks (code 32 only), one optional sign, then a decimal
// number in the signed 32-bit range, or a hexadecimal one introduced by "$",
// "x", "X", "0x" or "0X" (at most FFFFFFFF, taken as a signed 32-bit pattern,
// negated with wrap-around after "-"); nothing may follow. Any other text
// raises EConvertError "'<text>' is not a valid integer value".
std::int32_t TextoParaInteiro(const vcl::AnsiString& texto);
