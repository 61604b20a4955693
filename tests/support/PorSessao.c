/* A program that loads the device library for each session of work, as
   some integrators' programs do: twice it loads LUMQSB32.DLL, opens
   communication, greets on terminal 0 ("Sessao 1", "Sessao 2"), polls the
   terminal every 10 ms for a key, closes communication and frees the
   library. Exit code: 0; 3 when the library or one of its functions could
   not be had. */
#include <windows.h>

#include <stdio.h>

#include "LUMQSB32.h"

typedef int(LUMQSB32_API* SemArgumentos)(void);
typedef int(LUMQSB32_API* DoTerminal)(int terminal);
typedef int(LUMQSB32_API* DoDisplay)(int terminal, const char* texto);

enum { kSessoes = 2, kPeriodo = 10, kSemBiblioteca = 3 };

static FARPROC Funcao(HMODULE biblioteca, const char* nome) { return GetProcAddress(biblioteca, nome); }

static int Sessao(HMODULE biblioteca, int numero) {
  SemArgumentos inicia = (SemArgumentos)(void*)Funcao(biblioteca, "Lumarq_KOVA_IniciaComunicacao");
  SemArgumentos fecha = (SemArgumentos)(void*)Funcao(biblioteca, "Lumarq_KOVA_FechaComunicacao");
  DoDisplay escreve = (DoDisplay)(void*)Funcao(biblioteca, "Lumarq_KOVA_EscreveDisplay");
  DoTerminal ler = (DoTerminal)(void*)Funcao(biblioteca, "Lumarq_KOVA_LerBuffer");
  char saudacao[16];
  if (inicia == NULL || fecha == NULL || escreve == NULL || ler == NULL) return 0;
  snprintf(saudacao, sizeof saudacao, "Sessao %d", numero);
  inicia();
  escreve(0, saudacao);
  while (ler(0) == 0) Sleep(kPeriodo);
  fecha();
  return 1;
}

int main(void) {
  int numero;
  for (numero = 1; numero <= kSessoes; ++numero) {
    HMODULE biblioteca = LoadLibraryW(L"LUMQSB32.DLL");
    int feita;
    if (biblioteca == NULL) return kSemBiblioteca;
    feita = Sessao(biblioteca, numero);
    FreeLibrary(biblioteca);
    if (!feita) return kSemBiblioteca;
  }
  return 0;
}
