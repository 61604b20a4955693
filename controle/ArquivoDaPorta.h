// Where a program's virtual terminal says the port its control API listens
// on: always in the user's temporary folder, in a file named for the
// process (KovaSim-controle-<process id>.txt), and also in the file that
// KOVASIM_CONTROLE_ARQUIVO names, when set. The file holds the port in
// decimal and a line end; it is there once the API listens, whole (it is
// written under another name, then renamed), and goes when the library is
// unloaded or the process ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kova::controle {

// The variable that turns the API on: the port (0 a free one).
inline constexpr wchar_t kVariavelControle[] = L"KOVASIM_CONTROLE";
inline constexpr wchar_t kVariavelArquivo[] = L"KOVASIM_CONTROLE_ARQUIVO";

// The file in the temporary folder for the given process.
std::wstring ArquivoDaPorta(DWORD processo);

// A port as a variable or a command line gives it: 0 to 65535, digits only.
std::optional<std::uint16_t> PortaDoTexto(const std::wstring& texto);

// The port the file holds; none while it is not there.
std::optional<std::uint16_t> LePorta(const std::wstring& arquivo);

// Writes the port, whole, into the file.
bool EscrevePorta(const std::wstring& arquivo, std::uint16_t porta);

}  // namespace kova::controle
