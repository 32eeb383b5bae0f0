// I casi dell'esercizio 4, per la sonda (sonda.cpp) e per la verifica che ne legge i
// risultati: base, altezza, e cio' che *perimetro contiene prima della chiamata. Gli
// ultimi due si estraggono a ogni corsa: una routine che sa solo i casi di qui non passa.

#ifndef CASI_H
#define CASI_H

#include "../comune/segni.h"

// Le routine dell'esercizio, di cui la sonda annota le chiamate.
#define VERIFICA_ROUTINE(X) X(AreaP) X(AreaF) X(PerimetroF) X(PerimetroP)

static float verifica_casi[][3] = {
    {3.0f, 4.5f, -777.0f}, {2.5f, 2.0f, 0.0f}, {0.0f, 7.0f, 99.0f}, {0, 0, 0}, {0, 0, 0}};
static const int verifica_n_casi = sizeof verifica_casi / sizeof verifica_casi[0];

// Base e altezza in quarti fino a 100: area e perimetro sono esatti in un float,
// comunque si scriva il conto. Il perimetro prima e' negativo, mai il giusto.
static void verifica_nuovi_casi(unsigned long seme)
{
    for (int i = verifica_n_casi - 2; i < verifica_n_casi; i++) {
        verifica_casi[i][0] = static_cast<float>(verifica_a_caso(&seme, 1, 400)) / 4;
        verifica_casi[i][1] = static_cast<float>(verifica_a_caso(&seme, 1, 400)) / 4;
        verifica_casi[i][2] = -static_cast<float>(verifica_a_caso(&seme, 1, 400)) / 4;
    }
}

#endif
