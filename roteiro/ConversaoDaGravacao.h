// A recording turned into a script to edit: each byte a recorded terminal
// sent becomes a rule tied to the call it followed, the call it is tied to
// as the replay ties it (the last call before it in recorded time, other
// than a read or an idle cycle's, that names its terminal or names none),
// the byte coming as long after that call as it came in the recording.
// Bytes before any such call come by time after the script's start.
// Consecutive bytes tied to one call share its rule. README.md says where
// such a script falls short of the replay.
//
// Plain C++ with no Windows calls.
#pragma once

#include <string>
#include <string_view>

#include "Gravacao.h"

namespace kova::roteiro {

// The script, JSON in UTF-8 with LF line ends, that LeRoteiro reads back.
std::string RoteiroDaGravacao(const formato::Gravacao& gravacao, std::string_view nome);

}  // namespace kova::roteiro
