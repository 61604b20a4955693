// The local date and time as a recording's header writes it.
#pragma once

#include <string>

namespace win {

// "2026-12-16 18:40:00", in the computer's local time.
std::string DataDeAgora();

}  // namespace win
