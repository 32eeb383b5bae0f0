// I casi dell'esercizio 5, per la sonda (sonda.cpp) e per la verifica che ne legge i
// risultati: ogni ordine di 1, 2, 3, poi valori ripetuti e negativi. Gli ultimi tre si
// estraggono a ogni corsa: una procedura che sa solo i casi di qui non passa.

#ifndef CASI_H
#define CASI_H

#include "../comune/segni.h"

// Le routine dell'esercizio, di cui la sonda annota le chiamate.
#define VERIFICA_ROUTINE(X) X(Scambia) X(Ordina)

static int verifica_casi[][3] = {{1, 2, 3}, {1, 3, 2},   {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1},
                                 {2, 1, 2}, {-5, 0, -7}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
static const int verifica_n_casi = sizeof verifica_casi / sizeof verifica_casi[0];

static void verifica_nuovi_casi(unsigned long seme)
{
    for (int i = verifica_n_casi - 3; i < verifica_n_casi; i++)
        for (int j = 0; j < 3; j++)
            verifica_casi[i][j] = verifica_a_caso(&seme, -99, 99);
}

#endif
