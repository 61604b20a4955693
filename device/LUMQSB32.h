// The micro-terminal device library LUMQSB32.DLL: the eleven functions the
// program imports by name at load time.
//
// Terminal: the terminal number, a signed 32-bit integer.
// Texts are zero-terminated single-byte (Windows-1252) texts.
// Plain C can include it too.
// Every call is made from the user-interface thread, one at a time.
#pragma once

// The library's calling convention, in one place.
#define LUMQSB32_API __stdcall

#ifdef __cplusplus
extern "C" {
#endif

int LUMQSB32_API Lumarq_KOVA_IniciaComunicacao(void);
int LUMQSB32_API Lumarq_KOVA_FechaComunicacao(void);
// protocolo: 0 for VT-100 (STX/ETX), 1 for VT-100 (ESC).
int LUMQSB32_API Lumarq_KOVA_SelecionaProtocolo(int protocolo);
int LUMQSB32_API Lumarq_KOVA_LimpaDisplay(int terminal);
int LUMQSB32_API Lumarq_KOVA_EscreveDisplay(int terminal, const char* texto);
int LUMQSB32_API Lumarq_KOVA_PosicionaCursor(int terminal, int linha, int coluna);
// The next received byte in the low 8 bits; 0 when nothing is pending.
int LUMQSB32_API Lumarq_KOVA_LerBuffer(int terminal);
// porta: 'S' for serial 1, 'R' for serial 2. Returns 0 when the byte is refused.
int LUMQSB32_API Lumarq_KOVA_EnviaSerial(int terminal, unsigned char dado, char porta);
int LUMQSB32_API Lumarq_KOVA_VersaoFirmware(int terminal);
// comando: 14 normal cursor, 15 blinking cursor.
int LUMQSB32_API Lumarq_KOVA_ComandoGenerico(int terminal, int comando);
int LUMQSB32_API Lumarq_KOVA_LeituraCodigoBarras(int terminal);

#ifdef __cplusplus
}  // extern "C"
#endif
