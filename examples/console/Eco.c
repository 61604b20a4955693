/* The console example's conversation with terminal 0, written against the
   device library's eleven functions only (see Eco.h). */
#include "Eco.h"

#include "LUMQSB32.h"

enum {
  kTerminal = 0,
  kProtocoloStxEtx = 0,
  kStx = 2,
  kEtx = 3,
  kTimeoutLeitor = 1, /* the reader gave up waiting for a code */
  kCr = 13,
  kEsc = 27,
  kTamanhoCodigo = 128
};

/* The terminal's display speaks Windows-1252: "Olá!" is written with the
   byte E1 for the "á". */
static const char kSaudacao[] = "Ol\xE1! Tecle e confirme com ENTER.";

/* The next byte the terminal sends, waiting as long as it sends nothing. */
static int ProximoByte(void (*espera)(void)) {
  for (;;) {
    int byte = Lumarq_KOVA_LerBuffer(kTerminal) & 0xFF;
    if (byte != 0) return byte;
    espera();
  }
}

/* Keys typed on the keypad, each shown on line 2 of the display and on the
   console, until ENTER. */
static void EcoaTeclado(FILE* saida, void (*espera)(void)) {
  fputs("Digite no teclado do terminal; ENTER termina.\n> ", saida);
  fflush(saida);
  Lumarq_KOVA_PosicionaCursor(kTerminal, 2, 0);
  for (;;) {
    int byte = ProximoByte(espera);
    char texto[2] = {(char)byte, '\0'};
    if (byte == kCr) break;
    Lumarq_KOVA_EscreveDisplay(kTerminal, texto);
    fputc(byte, saida);
    fflush(saida);
  }
  fputc('\n', saida);
}

/* One reading of the barcode/CMC-7 reader: STX, the code, ETX; or ESC and
   CR when the operator cancels; or 1 and CR when the reader times out. */
static int LeCodigo(FILE* saida, void (*espera)(void)) {
  char codigo[kTamanhoCodigo];
  int tamanho = 0;
  int byte;

  Lumarq_KOVA_LeituraCodigoBarras(kTerminal);
  fputs("Leitor armado: passe um c\xF3" "digo de barras ou CMC-7.\n", saida);
  fflush(saida);
  do {
    byte = ProximoByte(espera);
    if (byte == kEsc || byte == kTimeoutLeitor) {
      ProximoByte(espera); /* the CR that follows */
      fputs(byte == kEsc ? "Leitura cancelada (ESC).\n" : "Leitor sem leitura (time-out).\n", saida);
      return 1;
    }
  } while (byte != kStx);
  while ((byte = ProximoByte(espera)) != kEtx) {
    if (tamanho < kTamanhoCodigo - 1) codigo[tamanho++] = (char)byte;
  }
  codigo[tamanho] = '\0';
  fprintf(saida, "C\xF3" "digo lido: %s\n", codigo);
  return 0;
}

int ExecutaEco(FILE* saida, void (*espera)(void)) {
  int resultado;
  Lumarq_KOVA_IniciaComunicacao();
  Lumarq_KOVA_SelecionaProtocolo(kProtocoloStxEtx);
  Lumarq_KOVA_LimpaDisplay(kTerminal);
  Lumarq_KOVA_EscreveDisplay(kTerminal, kSaudacao);
  fputs("Terminal 0: sauda\xE7\xE3o escrita no display.\n", saida);

  EcoaTeclado(saida, espera);
  resultado = LeCodigo(saida, espera);

  Lumarq_KOVA_FechaComunicacao();
  fputs("Comunica\xE7\xE3o encerrada.\n", saida);
  fflush(saida);
  return resultado;
}
