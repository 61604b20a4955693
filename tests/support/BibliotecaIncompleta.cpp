// A LUMQSB32.DLL that lacks Lumarq_KOVA_LerBuffer: the program must refuse
// to start beside it.
#include "LUMQSB32.h"

extern "C" {
int LUMQSB32_API Lumarq_KOVA_IniciaComunicacao() { return 1; }
int LUMQSB32_API Lumarq_KOVA_FechaComunicacao() { return 1; }
int LUMQSB32_API Lumarq_KOVA_SelecionaProtocolo(int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_LimpaDisplay(int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_EscreveDisplay(int, const char*) { return 1; }
int LUMQSB32_API Lumarq_KOVA_PosicionaCursor(int, int, int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_EnviaSerial(int, unsigned char, char) { return 1; }
int LUMQSB32_API Lumarq_KOVA_VersaoFirmware(int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_ComandoGenerico(int, int) { return 1; }
int LUMQSB32_API Lumarq_KOVA_LeituraCodigoBarras(int) { return 1; }
}
