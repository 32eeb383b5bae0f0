// I casi dell'esercizio 1, per la sonda (sonda.cpp) e per la verifica che ne legge i
// risultati: a, b, e cio' che *q e *r contengono prima della chiamata, diverso dal
// giusto, perche' una procedura che non li scrive si veda. Gli ultimi due si estraggono
// a ogni corsa: una procedura che sa solo i casi di qui non passa.

#ifndef CASI_H
#define CASI_H

#include "../comune/segni.h"

// Le routine dell'esercizio, di cui la sonda annota le chiamate.
#define VERIFICA_ROUTINE(X) X(QuozienteResto)

static int verifica_casi[][4] = {{17, 5, -777, -777}, {20, 6, 0, 0}, {17, -5, 12345, 12345},
                                 {-17, 5, 99, 99},    {0, 0, 0, 0},  {0, 0, 0, 0}};
static const int verifica_n_casi = sizeof verifica_casi / sizeof verifica_casi[0];

// a e b mai zero, con i due segni; *q e *r prima lontani dai giusti.
static void verifica_nuovi_casi(unsigned long seme)
{
    for (int i = verifica_n_casi - 2; i < verifica_n_casi; i++) {
        int *c = verifica_casi[i];
        c[0] = verifica_a_caso(&seme, 1, 999) * (verifica_a_caso(&seme, 0, 1) != 0 ? 1 : -1);
        c[1] = verifica_a_caso(&seme, 2, 99) * (verifica_a_caso(&seme, 0, 1) != 0 ? 1 : -1);
        c[2] = c[0] / c[1] + verifica_a_caso(&seme, 1000, 9999);
        c[3] = c[0] % c[1] - verifica_a_caso(&seme, 1000, 9999);
    }
}

#endif
