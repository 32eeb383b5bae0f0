// Esercizio 4: da procedura a funzione, e ritorno. AreaP e PerimetroF ci sono gia':
// scrivi la funzione AreaF, che restituisce cio' che AreaP scrive, e la procedura
// PerimetroP, che scrive cio' che PerimetroF restituisce; poi le loro chiamate.
// Scrivi dove c'e' SCRIVI QUI; poi, per controllare, il target Verifica (F9) o
// g++ -o verifica verifica.cpp e ./verifica (vedi il README, "Esercizi").
// Finche' le parti con SCRIVI QUI mancano, il compilatore avvisa (parametri non usati,
// variabili lette senza un valore): gli avvisi dicono che cosa manca, e con il lavoro
// finito spariscono.

#include <cstdio>

void AreaP(float base, float altezza, float *area);
float AreaF(float base, float altezza);
float PerimetroF(float base, float altezza);
void PerimetroP(float base, float altezza, float *perimetro);

int main()
{
    float base, altezza, area, perimetro;
    std::printf("Inserisci la BASE: ");
    if (std::scanf("%f", &base) != 1)
        return 1;
    std::printf("Inserisci l'ALTEZZA: ");
    if (std::scanf("%f", &altezza) != 1)
        return 1;

    AreaP(base, altezza, &area);
    std::printf("Area con la PROCEDURA AreaP(): %.2f\n", static_cast<double>(area));
    area = -1; // un valore che si vede, se la riga seguente non cambia area
    // SCRIVI QUI: l'area calcolata dalla funzione AreaF, in area.
    std::printf("Area con la FUNZIONE AreaF(): %.2f\n", static_cast<double>(area));

    perimetro = PerimetroF(base, altezza);
    std::printf("Perimetro con la FUNZIONE PerimetroF(): %.2f\n", static_cast<double>(perimetro));
    perimetro = -1;
    // SCRIVI QUI: il perimetro calcolato dalla procedura PerimetroP, in perimetro.
    std::printf("Perimetro con la PROCEDURA PerimetroP(): %.2f\n", static_cast<double>(perimetro));
    return 0;
}

// Procedura: scrive l'area del rettangolo in *area.
void AreaP(float base, float altezza, float *area)
{
    *area = base * altezza;
}

// Funzione: restituisce l'area del rettangolo.
float AreaF(float base, float altezza)
{
    return 0; // SCRIVI QUI, al posto di questa riga
}

// Funzione: restituisce il perimetro del rettangolo.
float PerimetroF(float base, float altezza)
{
    return 2 * (base + altezza);
}

// Procedura: scrive il perimetro del rettangolo in *perimetro.
void PerimetroP(float base, float altezza, float *perimetro)
{
    // SCRIVI QUI
}
