// A process's exit code as KovaReproduz tells it: in decimal as the program
// chose it, or, when the process ended by an exception the program did not
// handle (a crash), in hexadecimal with its name.
#pragma once

#include <cstdint>
#include <string>

namespace kova::reproduz {

// Whether the code is an exception's (an NT status of the error kind, or one
// of the few others a crash ends a process with).
bool EFalha(std::uint32_t codigo);

// "0", "3", or "0xC0000005, violação de acesso".
std::wstring TextoDoCodigo(std::uint32_t codigo);

}  // namespace kova::reproduz
