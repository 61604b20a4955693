// The file a recording goes to: named by the environment, or a new file
// named for the program, the date and the time beside the recorder (in the
// user's temporary folder when the recorder's folder cannot be written).
// Each text written is handed to the system at once, never held in the
// process, so a program that crashes loses nothing already written.
#pragma once

#include <string>
#include <string_view>

#include "Arquivo.h"

namespace kova::gravador {

inline constexpr const wchar_t* kVariavelArquivo = L"KOVAGRAVA_ARQUIVO";

class ArquivoDaGravacao {
 public:
  // Opens the recording for the program `programa` (its file name) and the
  // recorder in `pastaDoGravador` (with its final backslash). False, with
  // what is wrong in `problema`, when no file could be opened.
  bool Abre(const std::wstring& pastaDoGravador, const std::wstring& programa, std::wstring& problema);

  // Writes `texto` at the end. False, with what is wrong in `problema`, when
  // it could not be written whole (a full disk, say).
  bool Escreve(std::string_view texto, std::wstring& problema);

  const std::wstring& Caminho() const { return caminho_; }

 private:
  win::Arquivo arquivo_;
  std::wstring caminho_;
};

}  // namespace kova::gravador
