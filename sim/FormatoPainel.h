// Texts of the virtual terminal's panel: how the bytes sent out of a serial
// port and the recorded library calls read on screen, and the recording
// (formato/Gravacao.h) that "Salvar…" writes of the trace.
//
// Plain C++ with no Windows calls. Texts are Windows-1252 bytes, like the
// terminal's own; the panel converts them for its windows. Line ends are CR
// LF, as a multi-line edit box wants them.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "Rede.h"
#include "Texto.h"

namespace kova {

// One byte as the panel shows it: a printable Windows-1252 character as it
// is, any other byte as two hexadecimal digits in square brackets ("[0D]").
using formato::TextoDoByte;

// What went out of a serial port: each byte as TextoDoByte shows it, except
// that LF followed by CR (the line end the program sends) ends the line.
std::string TextoDaPorta(std::span<const unsigned char> bytes);

// A recorded call as a line of a recording holds it; the format's texts for
// arguments and results serve the panel too.
formato::Registro RegistroDaChamada(const Chamada& chamada);

// The library function's name without the Lumarq_KOVA_ prefix.
std::string_view NomeDaFuncao(KovaSimFuncao funcao);

// One call as the panel and the replay's report show it: the function, its
// arguments in parentheses and its result ("LerBuffer(0) = 0x41"); bytes in
// hexadecimal, the display text in quotes with its control bytes as
// TextoDoByte shows them.
std::string TextoDaChamada(const Chamada& chamada);

// One recorded call on one line: milliseconds since load, the function, its
// arguments and its result; bytes in hexadecimal ("0x41"), the display text
// in quotes with its control bytes as TextoDoByte shows them.
std::string LinhaDaChamada(const Chamada& chamada);

// One line of the panel's list of calls: a call as LinhaDaChamada shows it,
// and a run of idle polling (formato/Series.h) as its call followed by the
// count so far ("LerBuffer(0) = 0x00  ×137").
std::string LinhaDaLista(const formato::Registro& registro);

// The whole trace as a recording: the header's line, then one line a call,
// oldest first, each thread's idle runs folded as the recorder folds them;
// CR LF after each line.
std::string TextoDaGravacao(const formato::Cabecalho& cabecalho, const std::deque<Chamada>& chamadas);

// The protocol as the program's radio buttons name it.
std::string TextoDoProtocolo(int protocolo);

}  // namespace kova
