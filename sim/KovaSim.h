// Control interface of the virtual terminal (our LUMQSB32.DLL).
//
// Besides the eleven functions of the device library, the virtual terminal
// exports these KovaSim_ functions so that tests and its own panel can script
// what the terminals send and read back everything the program did. The
// program never calls them; tests find them with GetProcAddress in the loaded
// LUMQSB32.DLL (see SimControl in tests/support).
//
// Any of them, and any of the eleven library functions, may be called from
// any thread at any time: each holds the network's one lock while it runs.
// Their texts are Windows-1252, the terminal's code page, but for the paths
// of files and the reasons that come back with them (KovaSim_Reproduz,
// KovaSim_Roteiro: the system's code page, or UTF-16 in their W forms).
#pragma once

#ifndef KOVASIM_API  // the virtual terminal's own build adds dllexport (entrada/CMakeLists.txt)
#define KOVASIM_API __stdcall
#endif

struct HWND__;  // a window handle (HWND), without all of windows.h

extern "C" {

// The library functions, in the order the program declares them.
enum KovaSimFuncao {
  KovaSim_IniciaComunicacao = 1,
  KovaSim_FechaComunicacao,
  KovaSim_SelecionaProtocolo,
  KovaSim_LimpaDisplay,
  KovaSim_EscreveDisplay,
  KovaSim_PosicionaCursor,
  KovaSim_LerBuffer,
  KovaSim_EnviaSerial,
  KovaSim_VersaoFirmware,
  KovaSim_ComandoGenerico,
  KovaSim_LeituraCodigoBarras,
};

// One recorded call of a library function: the journal's call in plain C
// types of a fixed size, the same for callers of any language or compiler.
struct KovaSimChamada {
  int funcao;              // KovaSimFuncao
  int numeroArgumentos;    // integer arguments in argumentos, in call order
  int argumentos[3];       // terminal first where the function names one;
                           // EnviaSerial: terminal, byte (0..255), port letter
  int temTexto;            // 1 for EscreveDisplay
  int tamanhoTexto;        // length of the text passed (up to its zero byte)
  char texto[256];         // the text, zero-terminated, cut to 255 bytes
  int resultado;           // what the function returned
  unsigned milissegundos;  // since the library was loaded
  unsigned thread;         // the calling thread's number
};

// Back to the state at load: communication closed, protocol 0, terminals 0 to
// 3 present, queues and displays empty, readers disarmed, ports empty, no
// refusal scheduled, no cost per call, trace empty.
void KOVASIM_API KovaSim_Reinicia();

// Trace of library calls.
int KOVASIM_API KovaSim_NumeroChamadas();
int KOVASIM_API KovaSim_LerChamada(int indice, KovaSimChamada* chamada);  // 1 when indice is valid
void KOVASIM_API KovaSim_LimpaChamadas();

// Communication state as the program left it.
int KOVASIM_API KovaSim_ComunicacaoAberta();  // 1 open, 0 closed
int KOVASIM_API KovaSim_Protocolo();          // last value passed to SelecionaProtocolo

// Terminals that answer: 0 to 3 by default.
void KOVASIM_API KovaSim_DefinePresente(int terminal, int presente);

// Receive queue of a terminal (what LerBuffer hands back, one byte a call).
// Bytes queue up even while communication is closed; LerBuffer hands them
// out only while it is open and the terminal is present.
void KOVASIM_API KovaSim_EnfileiraBytes(int terminal, const unsigned char* bytes, int quantidade);
// Queues `leituras` reads that find nothing pending (LerBuffer gives 0), as a
// pause of the terminal in the middle of what it sends.
void KOVASIM_API KovaSim_EnfileiraPausa(int terminal, int leituras);
int KOVASIM_API KovaSim_Pendentes(int terminal);  // entries still queued, pauses included
// When set, LerBuffer hands back this value (its low 8 bits non-zero) forever,
// as a line that never goes quiet. 0 turns it off.
void KOVASIM_API KovaSim_DefineRuido(int terminal, int valor);

// Cost of a library call: from now on each of the eleven functions takes
// this many microseconds before it answers (0 at load and after Reinicia), as
// on a slow serial line. Negative values count as 0.
void KOVASIM_API KovaSim_DefineCustoChamada(int microssegundos);
int KOVASIM_API KovaSim_CustoChamada();

// Barcode/CMC-7 reader, armed by LeituraCodigoBarras.
int KOVASIM_API KovaSim_LeitorArmado(int terminal);
// A scan: when armed, queues STX, the code, ETX and disarms; returns 1. Not armed: returns 0.
int KOVASIM_API KovaSim_Leitura(int terminal, const char* codigo);
// The ESC key while the reader is armed: queues ESC and CR, disarms; 1, or 0 when not armed.
int KOVASIM_API KovaSim_TeclaEsc(int terminal);
// The reader's own time-out while armed: queues the byte 1 and CR, disarms; 1, or 0.
int KOVASIM_API KovaSim_TimeoutLeitor(int terminal);

// Display: 2 lines of 40 characters. Lines are numbered 1 and 2, columns 0 to 39.
enum { KovaSim_LinhasDisplay = 2, KovaSim_ColunasDisplay = 40 };
// Copies line `linha` (1 or 2), 40 characters, zero-terminated; 1 on success.
int KOVASIM_API KovaSim_LerDisplay(int terminal, int linha, char* destino, int tamanho);
// Cursor position and style (14 normal, 15 blinking); 1 on success.
int KOVASIM_API KovaSim_LerCursor(int terminal, int* linha, int* coluna, int* estilo);

// Serial ports' output: porta 'S' (serial 1) or 'R' (serial 2). Copies up to
// `tamanho` bytes and returns how many the port holds in all.
int KOVASIM_API KovaSim_LerSerial(int terminal, char porta, unsigned char* destino, int tamanho);
// The nth EnviaSerial call from now (1 = the next one) is refused with 0; 0 cancels.
void KOVASIM_API KovaSim_RecusaSerial(int enesima);

// The panel: a window that shows what the program does to the terminals and
// lets anyone answer as a terminal would. It comes up by itself at the first
// library call unless KOVASIM_PAINEL=0 is set in the environment: on the
// calling thread when that thread has a window on screen, else on a thread
// of its own. MostraPainel brings it up (without taking the focus) on the
// calling thread when there is none; FechaPainel destroys it, whichever
// thread it lives on (one on a thread of its own returns once that thread
// has ended, a few seconds at most). A panel on a thread of its own keeps the library
// loaded until it is destroyed; one on a thread of the program keeps it
// loaded until the process ends.
HWND__* KOVASIM_API KovaSim_MostraPainel();  // the panel's window
void KOVASIM_API KovaSim_FechaPainel();

// Replaying a recording (the recorder's file, or the panel's "Salvar…"): from
// now on the program's calls are answered as the recorded terminals
// answered, and the replay notes where the program strays (reproducao/README.md).
// The same starts by itself at the program's first library call when
// KOVASIM_REPRODUZ names a recording (KOVASIM_VELOCIDADE: a factor or
// "imediata"); when the replay ends (EncerraReproducao, Reinicia, another
// replay, the library unloading) its report goes to the file that
// KOVASIM_RELATORIO names, if any.
// caminho: in the system's ANSI code page (CP_ACP), as a program without
// wide strings holds it; erro comes back in the same code page. fator: how
// much faster than recorded (1 as recorded, 2 twice as fast); 0 releases
// every byte at once. 1 when the replay started; 0 with the reason in erro
// (zero-terminated, cut to tamanhoErro), and any replay in progress goes on.
int KOVASIM_API KovaSim_Reproduz(const char* caminho, double fator, char* erro, int tamanhoErro);
// The same with a UTF-16 path, any path the system can open, and the reason
// in UTF-16 (tamanhoErro in characters).
int KOVASIM_API KovaSim_ReproduzW(const wchar_t* caminho, double fator, wchar_t* erro, int tamanhoErro);
// The report of the replay in progress, or of the last one ended (empty
// before any): Windows-1252, CR LF line ends, its first line beginning with
// "Reprodução sem desvios" or "Reprodução com desvios". Copies up to
// tamanho - 1 bytes and a zero; returns the whole report's length.
int KOVASIM_API KovaSim_RelatorioReproducao(char* destino, int tamanho);
// Ends the replay in progress (its report written); the simulation answers
// alone again.
void KOVASIM_API KovaSim_EncerraReproducao();

// A scripted terminal (roteiro/README.md): from now on the script's rules
// answer the program's calls in place of a replay or of an earlier script,
// and its expectations are checked when it ends (KovaSim_EncerraRoteiro,
// KovaSim_Reinicia, a replay, another script, the library unloading). The
// same starts by itself at the program's first library call when
// KOVASIM_ROTEIRO names a script; its report goes, when it ends, to the file
// that KOVASIM_RELATORIO names, if any. caminho and erro: in the system's
// ANSI code page, as for KovaSim_Reproduz. 1 when the script started; 0
// with the reason in erro (the line and column or the field of a damaged
// script), and whatever answered goes on.
int KOVASIM_API KovaSim_Roteiro(const char* caminho, char* erro, int tamanhoErro);
// The same with a UTF-16 path and reason (tamanhoErro in characters).
int KOVASIM_API KovaSim_RoteiroW(const wchar_t* caminho, wchar_t* erro, int tamanhoErro);
// The report of the script in progress (its expectations as they stand
// now), or of the last one ended (empty before any): Windows-1252, CR LF
// line ends, its first line beginning with "Roteiro cumprido" or
// "Roteiro não cumprido". Copies up to tamanho - 1 bytes and a zero;
// returns the whole report's length.
int KOVASIM_API KovaSim_RelatorioRoteiro(char* destino, int tamanho);
// The state the script in progress is in ("inicio" at its start), copied as
// above; 0 and an empty text when no script runs.
int KOVASIM_API KovaSim_EstadoRoteiro(char* destino, int tamanho);
// Ends the script in progress (its report written).
void KOVASIM_API KovaSim_EncerraRoteiro();

// The control API (KOVASIM_CONTROLE at the library's loading) serves on a
// thread of its own, which keeps the library loaded: a program's FreeLibrary
// does not unload it while the API serves. This tells the server to stop and
// returns at once; its thread then closes the port, removes the port's files
// and ends, and the library is unloaded once the program has freed it too.
// Nothing happens without the API.
void KOVASIM_API KovaSim_EncerraControle();

}  // extern "C"
