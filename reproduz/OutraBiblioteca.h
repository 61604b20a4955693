// Another LUMQSB32.DLL that Windows would load for the program in place of
// the virtual terminal: the program reaches the virtual terminal through
// PATH, and the system looks in other folders before it. Files are told
// apart by what they are (their volume and index), not by how their paths
// are spelled: a short 8.3 name, a junction or a hard link of the virtual
// terminal is the virtual terminal.
#pragma once

#include <string>
#include <vector>

namespace kova::reproduz {

// The folders the system searches, in its order, for a DLL a program
// imports before it reaches PATH: the program's folder, the system folder,
// the 16-bit system folder, the Windows folder, the current folder; each
// with its final backslash (those the system cannot tell left out).
std::vector<std::wstring> PastasAntesDoPath(const std::wstring& pastaDoPrograma);

// The first LUMQSB32.DLL in `pastas` that is not the file `terminalVirtual`;
// empty when there is none.
std::wstring OutraBiblioteca(const std::vector<std::wstring>& pastas, const std::wstring& terminalVirtual);

}  // namespace kova::reproduz
