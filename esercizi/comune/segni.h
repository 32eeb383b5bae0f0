// segni.h: le parole delle righe che la sonda (sonda.h) scrive e la verifica
// (verifica.h) legge, scritte qui una volta per le due, con i numeri a caso dei casi
// nuovi. Ogni riga della sonda e' "\n@@SEGNO PAROLA ...", con il SEGNO che la verifica
// scrive nel programma a ogni corsa.

#ifndef VERIFICA_SEGNI_H
#define VERIFICA_SEGNI_H

#define VERIFICA_INIZIO "@@"
// "firma N", o "firma-NOME N": quale overload della sonda ha scelto l'intestazione.
#define VERIFICA_FIRMA "firma"
// "prima", poi cio' che stampa la routine, poi "dopo V1 V2 ...": una chiamata.
#define VERIFICA_PRIMA "prima"
#define VERIFICA_DOPO "dopo"
// "chiamata CHIAMANTE CHIAMATA": una funzione che ne ha chiamata un'altra.
#define VERIFICA_CHIAMATA "chiamata"
// La variabile dell'ambiente che vale "1" per chiamare le routine da sole.
#define VERIFICA_AMBIENTE_SONDA "VERIFICA_SONDA"
// Il segnaposto della sonda compilata una volta: nel programma collegato la verifica lo
// trova, una volta sola, e al suo posto scrive "SEGNO SEME", con zeri fino in fondo.
#define VERIFICA_SEGNAPOSTO "@@segnaposto della sonda: qui il segno e il seme di una corsa@@"

// Un numero a caso fra da e a, compresi, dal seme (che avanza): la sonda e la verifica,
// dallo stesso seme, estraggono gli stessi casi nuovi (verifica_nuovi_casi di casi.h).
inline int verifica_a_caso(unsigned long *seme, int da, int a)
{
    *seme = (*seme * 1103515245UL + 12345UL) & 0xffffffffUL;
    return da + static_cast<int>((*seme >> 8) % static_cast<unsigned long>(a - da + 1));
}

#endif
