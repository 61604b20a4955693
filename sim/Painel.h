// The panel of the virtual terminal: a window of our LUMQSB32.DLL in which
// anyone can see what the program does to the terminals and answer as a
// terminal would, without the hardware.
//
// It shows the display of one terminal (it follows the terminal the program
// addresses), the communication state and protocol, the serial ports' output
// and the trace of library calls; its keypad, CCD field and barcode/CMC-7
// reader queue bytes for the program to read. Every action only queues bytes
// or changes the model: the panel never waits and never calls the program.
//
// It is plain Win32 and lives on the thread that calls the library (the
// program's user-interface thread). It is created only when KOVASIM_PAINEL=1
// is set in the environment, at the first library call made on a thread that
// has a window on screen, or when a test asks for it (KovaSim_MostraPainel).
#pragma once

#include <windows.h>

namespace kova {

class Rede;

namespace painel {

inline constexpr wchar_t kClasse[] = L"KovaSimPainel";
inline constexpr wchar_t kVariavelAmbiente[] = L"KOVASIM_PAINEL";

// Control IDs of the panel's child windows.
enum Controle : int {
  kTerminal = 100,  // the selector of the terminal shown
  kComunicacao,     // "Comunicação: aberta" / "fechada"
  kProtocolo,       // "Protocolo: ..."
  kDisplay,         // the display (DisplayLcd.h); its window text is its two lines, CR LF between them
  kCursor,          // "Cursor: linha 1, coluna 0, normal"
  kFila,            // "Fila de recepção: n"
  kCcd = 120,       // CCD text
  kEnviarCcd,
  kCodigo = 130,    // barcode/CMC-7 code
  kLer,
  kEscLeitor,
  kTimeoutLeitor,
  kEstadoLeitor,    // "Leitor armado" / "Leitor não armado"
  kSerial1 = 140,   // output of port 'S'
  kSerial2,         // output of port 'R'
  kChamadas = 150,  // trace of library calls, newest last
  kLimpar,
  // A key of the keypad has the ID kTecla + the byte it queues.
  kTecla = 1000,
};

// Timers of the panel: kAtualiza looks at the model for changes (a test may
// send WM_TIMER with it to have the panel look at once); kPisca blinks the
// cursor.
enum Temporizador : UINT_PTR { kAtualiza = 1, kPisca = 2 };

// Runs at every call of the eleven library functions: creates the panel the
// first time it is asked for in the environment and the calling thread has a
// window on screen.
void AoChamarBiblioteca(Rede& rede);

// Creates the panel if there is none, shows it without taking the focus and
// brings it up to date.
HWND Mostra(Rede& rede);

// Destroys the panel; the next call of AoChamarBiblioteca may create it again.
void Fecha();

}  // namespace painel
}  // namespace kova
