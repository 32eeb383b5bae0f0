// segni.h: le parole delle righe che la sonda (sonda.h) scrive e la verifica
// (verifica.h) legge, scritte qui una volta per le due. Ogni riga della sonda e'
// "\n@@SEGNO PAROLA ...", con il SEGNO che la verifica da' nell'ambiente.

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
// Le variabili dell'ambiente: il segno, e "1" per chiamare le routine da sole.
#define VERIFICA_AMBIENTE_SEGNO "VERIFICA_SEGNO"
#define VERIFICA_AMBIENTE_SONDA "VERIFICA_SONDA"

#endif
