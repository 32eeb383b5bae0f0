// I casi dell'esercizio 1, per la sonda (sonda.cpp) e per la verifica che ne legge i
// risultati: a, b, e cio' che *q e *r contengono prima della chiamata, diverso dal
// giusto, perche' una procedura che non li scrive si veda.

#ifndef CASI_H
#define CASI_H

// Le routine dell'esercizio, di cui la sonda annota le chiamate.
#define VERIFICA_ROUTINE(X) X(QuozienteResto)

static const int verifica_casi[][4] = {
    {17, 5, -777, -777}, {20, 6, 0, 0}, {17, -5, 12345, 12345}, {-17, 5, 99, 99}};
static const int verifica_n_casi = sizeof verifica_casi / sizeof verifica_casi[0];

#endif
