// The panel's identifiers, beside its design table (DesignPainel.h): its
// window class, the control IDs of its child windows and its timers.
#pragma once

#include <windows.h>

namespace kova::painel {

// The panel's window class.
inline constexpr wchar_t kClasse[] = L"KovaSimPainel";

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
  // Replaying a recording in the model.
  kRitmo = 180,       // the replay's speed: "1×", "2×", "10×", "imediata" (RitmosDaReproducao)
  kAbrir,             // "Abrir gravação…": replays a recording chosen in the Open dialog at that speed
  kEncerrar,          // ends the replay or the script
  kEstadoReproducao,  // "Reprodução: linha n de m · conferidas a · desviadas b · não usadas c"
  kDesvio,            // the replay's first divergence, "Sem desvios", or nothing without a replay
  // Following a script in the model ("Encerrar" ends it too).
  kAbrirRoteiro,      // "Abrir roteiro…": follows a script chosen in the Open dialog
  kEstadoRoteiro,     // "Roteiro: nome · estado e · regras: r 1x, s 0x · desviadas n", or "Roteiro: nenhum"
  // A key of the keypad has the ID kTecla + the byte it queues.
  kTecla = 1000,
};

// Timers of the panel: kAtualiza looks at the model for changes (a test may
// send WM_TIMER with it to have the panel look at once); kPisca blinks the
// cursor.
enum Temporizador : UINT_PTR { kAtualiza = 1, kPisca = 2 };

}  // namespace kova::painel
