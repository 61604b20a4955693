// Bytes of the terminals (Windows-1252 text in the model) as the control
// API writes them in JSON: a JSON string, each byte the Unicode character
// that code page 1252 gives it ("ç" for 0xE7, "€" for 0x80); the five bytes
// that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the
// characters of the same number, as Windows converts them. Control bytes
// come out as JSON's \u escapes ("\r" is written "\r", ETX "\u0003").
//
// Plain C++: JSON strings are UTF-8 here.
#pragma once

#include "Unicode1252.h"

namespace kova::controle {

using formato::Utf8De1252;
using formato::Utf8Para1252;

}  // namespace kova::controle
