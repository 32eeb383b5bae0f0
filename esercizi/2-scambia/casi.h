// I casi dell'esercizio 2, per la sonda (sonda.cpp) e per la verifica che ne legge i
// risultati: x e y prima della chiamata.

#ifndef CASI_H
#define CASI_H

// Le routine dell'esercizio, di cui la sonda annota le chiamate.
#define VERIFICA_ROUTINE(X) X(Scambia)

static const float verifica_casi[][2] = {{1.5f, 2.5f}, {-3.0f, 7.25f}, {0.0f, 100.0f}};
static const int verifica_n_casi = sizeof verifica_casi / sizeof verifica_casi[0];

#endif
