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
// It is plain Win32. It comes up by itself at the first call of one of the
// eleven library functions (never while the library is being loaded), unless
// KOVASIM_PAINEL=0 is set in the environment: on the calling thread when that
// thread has a window on screen (the program's user-interface thread), owned
// by that window; otherwise on a thread of its own (ThreadDoPainel.h), with
// its own message loop, for console programs, services and worker threads.
// Tests bring it up on their own thread with KovaSim_MostraPainel.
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
  kForma,           // "Compacto" / "Completo": hides or shows what lies below the reader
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
  kSalvar,          // "Salvar…": the whole trace into a file chosen in the Save dialog
  // Faults of the terminal shown, each set in the model as the KovaSim_
  // functions set it, each showing the state the model has.
  kPresente = 160,  // check box: the terminal answers
  kRuido,           // check box: LerBuffer gives the value of kValorRuido every time
  kValorRuido,
  kPausa,           // queues a pause of kLeiturasPausa reads
  kLeiturasPausa,
  kRecusar,         // refuses the kEnesimaRecusa-th EnviaSerial call from now
  kEnesimaRecusa,
  kCusto,           // microseconds each library call takes, set with kAplicarCusto
  kAplicarCusto,
  kEstadoFalhas,    // "Recusa: ... · Custo por chamada: n µs"
  // A key of the keypad has the ID kTecla + the byte it queues.
  kTecla = 1000,
};

// Timers of the panel: kAtualiza looks at the model for changes (a test may
// send WM_TIMER with it to have the panel look at once); kPisca blinks the
// cursor.
enum Temporizador : UINT_PTR { kAtualiza = 1, kPisca = 2 };

// Runs at every call of the eleven library functions, before the call takes
// the network's lock: brings the panel up the first time (see above).
void AoChamarBiblioteca(Rede& rede);

// Creates the panel on the calling thread if there is none, shows it without
// taking the focus and brings it up to date (on its own thread, whichever
// that is).
HWND Mostra(Rede& rede);

// Destroys the panel, whichever thread it lives on.
void Fecha();

// For the library's unloading: ends the panel's own thread, destroys a panel
// of the calling thread and releases the panel's window classes.
void AoDescarregar();

}  // namespace painel
}  // namespace kova
