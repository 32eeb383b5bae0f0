// La sonda dell'esercizio 5: la verifica la compila da sola e la collega a ordina.cpp
// (prepara() in verifica.h).

#include "casi.h"

// Da sola, la sonda chiama le routine con le intestazioni giuste: il linker le cerca
// nel file dello studente.
#ifndef VERIFICA_CON_IL_FILE
void Scambia(int *a, int *b);
void Ordina(int *a, int *b, int *c);
#endif

#include "../comune/sonda.h"

VERIFICA_FUORI static void verifica_prova(void (*f)(int *, int *, int *))
{
    verifica_firma(0);
    for (int i = 0; i < verifica_n_casi; i++) {
        int a = verifica_casi[i][0], b = verifica_casi[i][1], c = verifica_casi[i][2];
        verifica_prima();
        f(&a, &b, &c);
        verifica_dopo(" %d %d %d", a, b, c);
    }
}

VERIFICA_FUORI static void verifica_prova(void (* /* f */)(int, int, int))
{
    verifica_firma(1);
}

VERIFICA_FUORI static void verifica_prova(void (* /* f */)(int &, int &, int &))
{
    verifica_firma(2);
}

VERIFICA_FUORI static void verifica_prova(...)
{
    verifica_firma(9);
}

VERIFICA_FUORI static void verifica_sonda()
{
    verifica_prova(Ordina);
}
