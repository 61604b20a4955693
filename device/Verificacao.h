// Start-up check of the device library. Windows refuses to start a program
// whose DLL lacks an imported function; Wine fills the gap with a stub and
// starts it. The program checks for itself, before any window exists, that
// LUMQSB32.DLL is loaded and has all eleven functions.
#pragma once

#include <string>
#include <vector>

namespace device {

// The functions that the loaded LUMQSB32.DLL lacks (all of them when it is not loaded).
std::vector<std::string> FuncoesAusentes();

}  // namespace device
