// I casi dell'esercizio 4, per la sonda (sonda.cpp) e per la verifica che ne legge i
// risultati: base, altezza, e cio' che *perimetro contiene prima della chiamata.

#ifndef CASI_H
#define CASI_H

// Le routine dell'esercizio, di cui la sonda annota le chiamate.
#define VERIFICA_ROUTINE(X) X(AreaP) X(AreaF) X(PerimetroF) X(PerimetroP)

static const float verifica_casi[][3] = {{3.0f, 4.5f, -777.0f}, {2.5f, 2.0f, 0.0f}, {0.0f, 7.0f, 99.0f}};
static const int verifica_n_casi = sizeof verifica_casi / sizeof verifica_casi[0];

#endif
