// How a finished barcode/CMC-7 reading is written in the message log.
#pragma once

#include <string_view>

#include "AnsiString.h"

// The log line of a framed reading (">", the code, "<"): the zero bytes of
// ticks that found nothing pending are left out, and every other byte below
// 32 is shown as its two hexadecimal digits in square brackets ("[1B]").
vcl::AnsiString LinhaDaLeitura(std::string_view leitura);
