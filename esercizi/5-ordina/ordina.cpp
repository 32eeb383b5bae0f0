// Esercizio 5: Ordina. Una procedura che mette in ordine crescente tre variabili int
// del chiamante, di cui riceve gli indirizzi, chiamando la procedura Scambia.
// Scrivi dove c'e' SCRIVI QUI; poi, per controllare, il target Verifica (F9) o
// g++ -o verifica verifica.cpp e ./verifica (vedi il README, "Esercizi").
// Finche' le parti con SCRIVI QUI mancano, il compilatore avvisa (parametri non usati,
// variabili lette senza un valore): gli avvisi dicono che cosa manca, e con il lavoro
// finito spariscono.

#include <cstdio>

void Scambia(int *a, int *b);
void Ordina(int *a, int *b, int *c);

int main()
{
    int x, y, z;
    std::printf("Inserisci tre numeri interi: ");
    if (std::scanf("%d %d %d", &x, &y, &z) != 3)
        return 1;

    // SCRIVI QUI: la chiamata di Ordina, che mette in ordine x, y e z.

    std::printf("In ordine: %d %d %d\n", x, y, z);
    return 0;
}

// Procedura: scambia i valori delle due variabili a cui puntano a e b.
void Scambia(int *a, int *b)
{
    int t = *a;
    *a = *b;
    *b = t;
}

// Procedura: mette in ordine crescente le tre variabili a cui puntano a, b e c,
// scambiandole con Scambia.
void Ordina(int *a, int *b, int *c)
{
    // SCRIVI QUI
}
