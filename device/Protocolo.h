// What the bytes and codes that pass between the system and the terminal
// mean: the protocols of SelecionaProtocolo, the control bytes of its
// replies, the serial ports' letters and the cursor styles of
// ComandoGenerico.
#pragma once

namespace device {

// The protocols SelecionaProtocolo takes; a terminal starts in the first.
inline constexpr int kProtocoloStxEtx = 0;  // VT-100 (STX/ETX)
inline constexpr int kProtocoloEsc = 1;     // VT-100 (ESC)

// Control bytes.
inline constexpr char kStx = 2;           // starts a framed reply (status, barcode/CMC-7 code)
inline constexpr char kEtx = 3;           // ends it
inline constexpr char kLf = 10;
inline constexpr char kCr = 13;           // ends a key, a CCD text, a line of a reply (after LF)
inline constexpr char kEsc = 27;          // the ESC key, and the reader's ESC
inline constexpr char kTimeoutLeitor = 1;  // the reader gave up waiting for a code

// The serial ports by the letter EnviaSerial takes.
inline constexpr char kSerial1 = 'S';
inline constexpr char kSerial2 = 'R';

// The cursor styles ComandoGenerico sets.
inline constexpr int kCursorNormal = 14;
inline constexpr int kCursorPiscante = 15;

}  // namespace device
