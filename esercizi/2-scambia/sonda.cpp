// La sonda dell'esercizio 2: la verifica la compila da sola e la collega a scambia.cpp
// (prepara() in verifica.h). I valori si stampano con nove cifre: due float diversi
// restano diversi.

#include "casi.h"

// Da sola, la sonda chiama le routine con le intestazioni giuste: il linker le cerca
// nel file dello studente.
#ifndef VERIFICA_CON_IL_FILE
void Scambia(float *a, float *b);
#endif

#include "../comune/sonda.h"

VERIFICA_FUORI static void verifica_prova(void (*f)(float *, float *))
{
    verifica_firma(0);
    for (int i = 0; i < verifica_n_casi; i++) {
        float x = verifica_casi[i][0], y = verifica_casi[i][1];
        verifica_prima();
        f(&x, &y);
        verifica_dopo(" %.9g %.9g", static_cast<double>(x), static_cast<double>(y));
    }
}

VERIFICA_FUORI static void verifica_prova(void (* /* f */)(float, float))
{
    verifica_firma(1);
}

VERIFICA_FUORI static void verifica_prova(void (* /* f */)(float &, float &))
{
    verifica_firma(2);
}

VERIFICA_FUORI static void verifica_prova(...)
{
    verifica_firma(9);
}

VERIFICA_FUORI static void verifica_sonda()
{
    verifica_prova(Scambia);
}
