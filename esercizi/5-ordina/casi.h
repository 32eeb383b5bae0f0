// I casi dell'esercizio 5, per la sonda (sonda.cpp) e per la verifica che ne legge i
// risultati: ogni ordine di 1, 2, 3, poi valori ripetuti e negativi.

#ifndef CASI_H
#define CASI_H

// Le routine dell'esercizio, di cui la sonda annota le chiamate.
#define VERIFICA_ROUTINE(X) X(Scambia) X(Ordina)

static const int verifica_casi[][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1},
                                       {3, 1, 2}, {3, 2, 1}, {2, 1, 2}, {-5, 0, -7}};
static const int verifica_n_casi = sizeof verifica_casi / sizeof verifica_casi[0];

#endif
