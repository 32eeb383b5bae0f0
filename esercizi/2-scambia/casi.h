// I casi dell'esercizio 2, per la sonda (sonda.cpp) e per la verifica che ne legge i
// risultati: x e y prima della chiamata. Gli ultimi due si estraggono a ogni corsa: una
// procedura che sa solo i casi di qui non passa.

#ifndef CASI_H
#define CASI_H

#include "../comune/segni.h"

// Le routine dell'esercizio, di cui la sonda annota le chiamate.
#define VERIFICA_ROUTINE(X) X(Scambia)

static float verifica_casi[][2] = {{1.5f, 2.5f}, {-3.0f, 7.25f}, {0.0f, 100.0f}, {0, 0}, {0, 0}};
static const int verifica_n_casi = sizeof verifica_casi / sizeof verifica_casi[0];

// Quarti fra -250 e 250, esatti in un float, con x diverso da y.
static void verifica_nuovi_casi(unsigned long seme)
{
    for (int i = verifica_n_casi - 2; i < verifica_n_casi; i++) {
        int x = verifica_a_caso(&seme, -1000, 1000), y = verifica_a_caso(&seme, -1000, 999);
        verifica_casi[i][0] = static_cast<float>(x) / 4;
        verifica_casi[i][1] = static_cast<float>(y < x ? y : y + 1) / 4;
    }
}

#endif
