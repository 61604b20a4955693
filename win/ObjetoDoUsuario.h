// Named kernel objects that only the user who runs the process can make or
// open: another user in the same session (a program started with other
// credentials) can neither open ours nor make one of ours for us first.
//
// The name carries the user's SID, the object is made with the user as its
// owner and a DACL that grants the user alone; an object of that name that
// already exists is used only when its owner is the user.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// The SID of the process's user as text ("S-1-5-21-…"); empty when the
// process's token cannot be read.
std::wstring SidDoUsuario();

// The full name of the user's object `nome`: in the session's namespace,
// after the user's SID.
std::wstring NomeDoUsuario(const std::wstring& nome);

// A section of `tamanho` bytes of the system's paging file named
// NomeDoUsuario(nome), made or opened; null when the system refuses, or
// when one of that name exists whose owner is not the user.
HANDLE SecaoDoUsuario(const std::wstring& nome, DWORD tamanho);

// Whether the kernel object's owner is the process's user.
bool DoUsuario(HANDLE objeto);

}  // namespace win
