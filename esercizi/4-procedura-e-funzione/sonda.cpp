// La sonda dell'esercizio 4: la verifica la compila da sola e la collega a
// area-perimetro.cpp (prepara() in verifica.h). Prova le due routine da scrivere, AreaF
// e PerimetroP, una dopo l'altra.

#include "casi.h"

// Da sola, la sonda chiama le routine con le intestazioni giuste: il linker le cerca
// nel file dello studente.
#ifndef VERIFICA_CON_IL_FILE
void AreaP(float base, float altezza, float *area);
float AreaF(float base, float altezza);
float PerimetroF(float base, float altezza);
void PerimetroP(float base, float altezza, float *perimetro);
#endif

#include "../comune/sonda.h"

VERIFICA_FUORI static void verifica_area(float (*f)(float, float))
{
    verifica_firma(0, "area");
    for (int i = 0; i < verifica_n_casi; i++) {
        verifica_prima();
        float a = f(verifica_casi[i][0], verifica_casi[i][1]);
        verifica_dopo(" %.9g", static_cast<double>(a));
    }
}

VERIFICA_FUORI static void verifica_area(void (* /* f */)(float, float, float *))
{
    verifica_firma(1, "area");
}

VERIFICA_FUORI static void verifica_area(...)
{
    verifica_firma(9, "area");
}

VERIFICA_FUORI static void verifica_perimetro(void (*f)(float, float, float *))
{
    verifica_firma(0, "perimetro");
    for (int i = 0; i < verifica_n_casi; i++) {
        float p = verifica_casi[i][2];
        verifica_prima();
        f(verifica_casi[i][0], verifica_casi[i][1], &p);
        verifica_dopo(" %.9g", static_cast<double>(p));
    }
}

VERIFICA_FUORI static void verifica_perimetro(float (* /* f */)(float, float))
{
    verifica_firma(1, "perimetro");
}

VERIFICA_FUORI static void verifica_perimetro(void (* /* f */)(float, float, float))
{
    verifica_firma(2, "perimetro");
}

VERIFICA_FUORI static void verifica_perimetro(...)
{
    verifica_firma(9, "perimetro");
}

VERIFICA_FUORI static void verifica_sonda()
{
    verifica_area(AreaF);
    verifica_perimetro(PerimetroP);
}
