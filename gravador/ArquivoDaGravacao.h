// The file a recording goes to: named by the environment, or a new file
// named for the program, the date and the time in the recorder's folder for
// recordings (beside it, or the user's own folder where the system would
// redirect a write beside it: Gravador.cpp), or in the user's temporary
// folder when that folder cannot be written.
//
// The file is written through a view of it mapped into the process: a text
// copied there is the system's at once, and survives a crash of the
// program. The file grows ahead of its text in steps, its room zeroed; it is
// cut to its text when it closes. A program that dies before that leaves
// the room as zero bytes after the text, which the reader passes over
// (formato/Gravacao.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Arquivo.h"
#include "Vista.h"

namespace kova::gravador {

inline constexpr const wchar_t* kVariavelArquivo = L"KOVAGRAVA_ARQUIVO";

class ArquivoDaGravacao {
 public:
  ArquivoDaGravacao() = default;
  ArquivoDaGravacao(const ArquivoDaGravacao&) = delete;
  ArquivoDaGravacao& operator=(const ArquivoDaGravacao&) = delete;
  ~ArquivoDaGravacao() { Fecha(); }

  // Opens the recording for the program `programa` (its file name) in the
  // recorder's folder for recordings `pastaDoGravador` (with its final
  // backslash). False, with
  // what is wrong in `problema`, when no file could be opened.
  bool Abre(const std::wstring& pastaDoGravador, const std::wstring& programa, std::wstring& problema);

  // Opens the recording at `caminho` to go on with it: its text ends where
  // it ended (at its first zero byte, if any). False, with what is wrong in
  // `problema`, when it could not be opened.
  bool Continua(const std::wstring& caminho, std::wstring& problema);

  // The text from byte `desde` on becomes `texto` (`desde` at most the
  // text's size): lines that grow in place, such as the idle runs in
  // progress at the end. False, with what is wrong in `problema`, when the
  // file could not take it (a full disk, say); the file is then closed.
  //
  // If the program dies in the middle, the file holds the text as it was up
  // to `desde`, then a zero byte: the text before `desde` is never touched.
  bool Reescreve(std::size_t desde, std::string_view texto, std::wstring& problema);

  // The text's size.
  std::size_t Tamanho() const { return tamanho_; }

  // Cuts the file to its text and closes it; nothing when it is not open.
  void Fecha();

  const std::wstring& Caminho() const { return caminho_; }

  // The file beside the recording where the recorder's notices go when
  // nobody can see a box: the recording's name with ".avisos.txt" for its
  // extension (named for the program, the date and the time when the
  // environment names no recording).
  static std::wstring ArquivoDosAvisos(const std::wstring& pastaDoGravador, const std::wstring& programa);

 private:
  // The view holds at least `tamanho` bytes.
  bool Reserva(std::size_t tamanho, std::wstring& problema);
  // Once the file is open (or not): maps it, its text `tamanho` bytes long.
  bool Mapeia(std::size_t tamanho, std::wstring& problema);
  bool Falha(DWORD erro, std::wstring& problema);

  win::Arquivo arquivo_;
  win::Arquivo mapeamento_;
  win::Vista vista_;
  std::size_t reservado_ = 0;  // the view's size, the file's while it is open
  std::size_t tamanho_ = 0;    // the text's
  std::wstring caminho_;
};

}  // namespace kova::gravador
