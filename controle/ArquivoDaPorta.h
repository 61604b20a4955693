// Where a program's virtual terminal says the port its control API listens
// on, and the API's secret: always in the user's temporary folder, in a
// file named for the process (KovaSim-controle-<process id>.txt), and also
// in the file that KOVASIM_CONTROLE_ARQUIVO names, when set. The file holds
// the port in decimal on its first line and the secret on its second, each
// with a line end (a reader of the port alone reads the first line as
// before); it is there once the API listens, whole (it is written under
// another name, then renamed), and goes when the library is unloaded or the
// process ends. Wherever it is, the file is made readable by the user who
// runs the program alone (a security descriptor of its own, not the
// folder's): the secret is what lets a client in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kova::controle {

// The variable that turns the API on: the port (0 a free one).
inline constexpr wchar_t kVariavelControle[] = L"KOVASIM_CONTROLE";
inline constexpr wchar_t kVariavelArquivo[] = L"KOVASIM_CONTROLE_ARQUIVO";
// The API's secret chosen by whoever starts the program (a test); else the
// library makes a random one. Clients honour it too.
inline constexpr wchar_t kVariavelChave[] = L"KOVASIM_CONTROLE_CHAVE";

// The file in the temporary folder for the given process.
std::wstring ArquivoDaPorta(DWORD processo);

// A port as a variable or a command line gives it: 0 to 65535, digits only.
std::optional<std::uint16_t> PortaDoTexto(const std::wstring& texto);

// The port the file holds; none while it is not there.
std::optional<std::uint16_t> LePorta(const std::wstring& arquivo);
// The secret the file holds (its second line); none when it has none.
std::optional<std::string> LeChave(const std::wstring& arquivo);

// The secret of the API at `porta`, from the newest port file of this user
// that names that port (the temporary folder's, KOVASIM_CONTROLE_ARQUIVO's);
// none when no file names it.
std::optional<std::string> ChaveDaPorta(std::uint16_t porta);

// Writes the port and the secret, whole, into the file, readable by the
// current user alone.
bool EscrevePorta(const std::wstring& arquivo, std::uint16_t porta, const std::string& chave);

}  // namespace kova::controle
