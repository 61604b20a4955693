// Where KovaReproduz finds the virtual terminal it replays with: the
// LUMQSB32.DLL beside it (the build's folder), or else the one in the
// terminal-virtual folder beside its own (the release, where KovaReproduz.exe
// sits in gravador beside the recorder, which is also named LUMQSB32.DLL).
#pragma once

#include <string>

namespace kova::reproduz {

// The folder (with its final backslash) of the first LUMQSB32.DLL that is
// our virtual terminal, looking beside `nossaPasta` and then in
// `nossaPasta`..\terminal-virtual\; empty when neither is.
std::wstring PastaDoTerminalVirtual(const std::wstring& nossaPasta);

}  // namespace kova::reproduz
