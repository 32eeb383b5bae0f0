// Esercizio 2: Scambia. Una procedura che scambia i valori di due variabili float
// del chiamante, di cui riceve gli indirizzi, e un main che la prova.
// Scrivi dove c'e' SCRIVI QUI; poi, per controllare, il target Verifica (F9) o
// g++ -o verifica verifica.cpp e ./verifica (vedi il README, "Esercizi").
// Finche' le parti con SCRIVI QUI mancano, il compilatore avvisa (parametri non usati,
// variabili lette senza un valore): gli avvisi dicono che cosa manca, e con il lavoro
// finito spariscono.

#include <cstdio>

void Scambia(float *a, float *b);

int main()
{
    float x = 1.5f;
    float y = 2.5f;
    std::printf("prima: x = %.2f, y = %.2f\n", static_cast<double>(x), static_cast<double>(y));

    // SCRIVI QUI: la chiamata di Scambia, che scambia x e y.

    std::printf("dopo:  x = %.2f, y = %.2f\n", static_cast<double>(x), static_cast<double>(y));
    return 0;
}

// Procedura: scambia i valori delle due variabili a cui puntano a e b.
void Scambia(float *a, float *b)
{
    // SCRIVI QUI
}
