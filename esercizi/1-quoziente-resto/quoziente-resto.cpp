// Esercizio 1: QuozienteResto. Legge due numeri interi e stampa quoziente e resto
// della loro divisione, calcolati da una procedura che li scrive nelle variabili
// del chiamante di cui riceve gli indirizzi.
// Scrivi dove c'e' SCRIVI QUI; poi, per controllare, il target Verifica (F9) o
// g++ -o verifica verifica.cpp e ./verifica (vedi il README, "Esercizi").
// Finche' le parti con SCRIVI QUI mancano, il compilatore avvisa (parametri non usati,
// variabili lette senza un valore): gli avvisi dicono che cosa manca, e con il lavoro
// finito spariscono.

#include <cstdio>

void QuozienteResto(int a, int b, int *q, int *r);

int main()
{
    int x;     // il dividendo
    int y;     // il divisore, che dopo il ciclo non e' nullo
    int quoz;  // il quoziente
    int resto; // il resto

    std::printf("Inserisci il DIVIDENDO: ");
    if (std::scanf("%d", &x) != 1)
        return 1;

    // SCRIVI QUI: il divisore, chiesto di nuovo finche' e' zero, con il do ... while
    // del main della lezione ("Inserisci il DIVISORE (non nullo): "), e la chiamata
    // di QuozienteResto.

    std::printf("%d diviso %d: quoziente %d, resto %d\n", x, y, quoz, resto);
    return 0;
}

// Procedura: scrive il quoziente in *q e il resto in *r.
void QuozienteResto(int a, int b, int *q, int *r)
{
    // SCRIVI QUI
}
