// The recorder's boxes: each tells the operator, once, what keeps the
// recorder from doing its work and what the program gets meanwhile.
#pragma once

#include <string>

namespace kova::gravador {

// The environment variable that names a file where the boxes' texts are
// written, one a line (UTF-8, line breaks as spaces), instead of shown: for
// recordings made where nobody can answer a box (a service, a test).
inline constexpr const wchar_t* kVariavelAvisos = L"KOVAGRAVA_AVISOS";

// Shows `texto` in a box on the calling thread and returns once the
// operator closes it, or writes it into the file kVariavelAvisos names.
void Avisa(const std::wstring& texto);

}  // namespace kova::gravador
