// Whether the system redirects this process's writes into protected
// folders: a 32-bit program without a manifest that says how it runs (an old
// VB6 or Delphi program) runs with its token virtualised, and a file it
// "writes" under Program Files lands in the user's VirtualStore instead,
// where nobody looks for it, while the write reports success.
#pragma once

#include <string>

namespace win {

// The environment variable with which a test makes the process count as
// virtualised ("1"): a token cannot be made virtualised under test. Only
// tests set it; without it the token alone decides.
inline constexpr const wchar_t* kVariavelVirtualizada = L"KOVA_TESTE_VIRTUALIZADA";

// Whether the process's token has file and registry virtualisation on
// (TokenVirtualizationEnabled), or a test says so.
bool EscritaVirtualizada();

// The folder of the user's own where a library of ours writes its files
// when the folder it lies in may be redirected: "%LOCALAPPDATA%\<nome>\",
// made if missing; empty when there is none (no such variable, or the folder
// cannot be made).
std::wstring PastaDoUsuario(const std::wstring& nome);

}  // namespace win
