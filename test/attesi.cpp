#include "attesi.h"

#include "esecuzione.h"

#include <cmath>
#include <cstdio>

std::string divisori(int volte)
{
    std::string s;
    for (int i = 0; i < volte; ++i)
        s += V;
    return s;
}

std::string divisori_nulli(int volte)
{
    std::string s;
    for (int i = 0; i < volte; ++i)
        s += "0\n";
    return s;
}

std::string risultati(const std::string &quoziente)
{
    return "Il quoziente calcolato con la PROCEDURA QuozienteP() e': " + quoziente + "\n" +
           "Il quoziente calcolato con la FUNZIONE QuozienteF() e': " + quoziente + "\n";
}

std::string non_numero(const std::string &nome)
{
    return "quoziente: il " + nome + " non e' un numero (per i decimali usa il punto, ad esempio 3.5)\n";
}

std::string terminato(const std::string &nome)
{
    return "quoziente: input terminato prima del " + nome + "\n";
}

std::string quoziente_atteso(float x, float y)
{
    const float q = x / y; // una divisione in singola precisione, anche qui
    if (std::isnan(q)) {
        // La stdio di MinGW non scrive il segno di un NaN.
        if (programma_windows())
            return "nan";
        // Un NaN nato dalla divisione (inf / inf) e' negativo su x86-64, positivo su ARM;
        // uno che viene da un operando NaN ne conserva il segno ovunque.
        if (programma_arm() && !std::isnan(x) && !std::isnan(y))
            return "nan";
    }
    char testo[64]; // il float piu' grande ha 39 cifre
    std::snprintf(testo, sizeof testo, "%.2f", static_cast<double>(q));
    return testo;
}

PuntoMedio punto_medio(std::uint32_t m, int e, Verso verso, bool negativo)
{
    const std::uint64_t medio = (2 * std::uint64_t{m} + 1) << (e - 1);
    const float sotto = std::ldexp(static_cast<float>(m), e);
    const float sopra = std::ldexp(static_cast<float>(m + 1), e);
    // Un capello oltre le cifre della doppia precisione: in double diventa il punto medio.
    const std::string capello(25, '0');
    const std::string nove(26, '9');
    PuntoMedio p;
    switch (verso) {
    case Verso::Esatto: // a pari distanza vince la mantissa pari
        p = {std::to_string(medio), m % 2 == 0 ? sotto : sopra};
        break;
    case Verso::Sopra:
        p = {std::to_string(medio) + "." + capello + "1", sopra};
        break;
    case Verso::Sotto:
        p = {std::to_string(medio - 1) + "." + nove, sotto};
        break;
    }
    if (negativo)
        p = {"-" + p.parola, -p.letto};
    return p;
}
