// The local date and time as a recording's header writes it.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// "2026-12-16 18:40:00": a moment of the computer's local time (GetLocalTime).
std::string TextoDaData(const SYSTEMTIME& data);

// The same for now.
std::string DataDeAgora();

}  // namespace win
