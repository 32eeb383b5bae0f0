// La sonda dell'esercizio 1: la verifica la compila da sola e la collega a
// quoziente-resto.cpp (prepara() in verifica.h). Chiama la procedura con i valori dei
// casi gia' in *q e *r: deve scriverli qualunque cosa contenessero. L'intestazione si
// riconosce dal tipo del puntatore a funzione, cosi' una procedura per valore ha il suo
// suggerimento e non un errore.

#include "casi.h"

// Da sola, la sonda chiama le routine con le intestazioni giuste: il linker le cerca
// nel file dello studente.
#ifndef VERIFICA_CON_IL_FILE
void QuozienteResto(int a, int b, int *q, int *r);
#endif

#include "../comune/sonda.h"

VERIFICA_FUORI static void verifica_prova(void (*f)(int, int, int *, int *))
{
    verifica_firma(0);
    for (int i = 0; i < verifica_n_casi; i++) {
        int q = verifica_casi[i][2], r = verifica_casi[i][3];
        verifica_prima();
        f(verifica_casi[i][0], verifica_casi[i][1], &q, &r);
        verifica_dopo(" %d %d", q, r);
    }
}

VERIFICA_FUORI static void verifica_prova(void (* /* f */)(int, int, int, int))
{
    verifica_firma(1);
}

VERIFICA_FUORI static void verifica_prova(void (* /* f */)(int, int, int &, int &))
{
    verifica_firma(2);
}

VERIFICA_FUORI static void verifica_prova(...)
{
    verifica_firma(9);
}

VERIFICA_FUORI static void verifica_sonda()
{
    verifica_prova(QuozienteResto);
}
