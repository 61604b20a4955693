// A device library that answers at once and does nothing: the recorder in
// front of it in bench_gravador then costs what the recorder adds, and no
// terminal's work blurs it. LerBuffer gives the terminal's number, so that
// terminal 0 has nothing to read and terminal 0x35 sends '5' every time.
#include "LUMQSB32.h"

extern "C" {

int LUMQSB32_API Lumarq_KOVA_IniciaComunicacao() { return 1; }
int LUMQSB32_API Lumarq_KOVA_FechaComunicacao() { return 1; }
int LUMQSB32_API Lumarq_KOVA_SelecionaProtocolo(int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_LimpaDisplay(int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_EscreveDisplay(int, const char*) { return 1; }
int LUMQSB32_API Lumarq_KOVA_PosicionaCursor(int, int, int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_LerBuffer(int terminal) { return terminal; }
int LUMQSB32_API Lumarq_KOVA_EnviaSerial(int, unsigned char, char) { return 1; }
int LUMQSB32_API Lumarq_KOVA_VersaoFirmware(int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_ComandoGenerico(int, int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_LeituraCodigoBarras(int) { return 1; }

}  // extern "C"
