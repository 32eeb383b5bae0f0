#!/bin/bash
# La verifica di un esercizio in VPL, il modulo di Moodle per la programmazione: il
# modulo avvia questo script nella cartella con i file consegnati (VPL_SUBFILES) e i
# file dell'esercizio (i file di esecuzione), tutti insieme; lo script rifa' le due
# cartelle del progetto, compila la verifica e scrive vpl_execution, che il modulo
# avvia e di cui legge i commenti e il voto. Un punto per controllo: il voto va da
# VPL_GRADEMIN (nessun controllo giusto) a VPL_GRADEMAX (tutti).
# I file di esecuzione: questo, verifica.cpp e gli altri file dell'esercizio, e le
# intestazioni di esercizi/comune/.
# shellcheck source=/dev/null # il file delle variabili lo scrive il modulo
[[ -f vpl_environment.sh ]] && source vpl_environment.sh
lavoro=.verifica
rm -rf "$lavoro" vpl_execution
mkdir -p "$lavoro/comune" "$lavoro/esercizio"
# Le intestazioni vanno in tutte e due: verifica.cpp include "../comune/verifica.h",
# e "casi.h" accanto a se'.
for f in *; do
    [[ -f $f && $f != vpl_* ]] || continue
    cp -- "$f" "$lavoro/esercizio/"
    [[ $f != *.h ]] || cp -- "$f" "$lavoro/comune/"
done
if ! (cd "$lavoro/esercizio" && g++ -o verifica verifica.cpp); then
    echo "La verifica dell'esercizio non si compila: manca un file di esecuzione?"
    exit 1
fi
# vpl_execution e' uno script di /bin/sh, come il modulo lo vuole; il voto minimo e il
# massimo dell'attivita' vi vanno scritti, se sono numeri.
numero() { [[ $1 =~ ^-?[0-9]+([.][0-9]+)?$ ]] && echo "$1" || echo "$2"; }
{
    echo '#!/bin/sh'
    echo "minimo=$(numero "${VPL_GRADEMIN:-}" 0) massimo=$(numero "${VPL_GRADEMAX:-}" 10)"
    cat << 'ESECUZIONE'
cd .verifica/esercizio || exit 1
./verifica --controlli > controlli.tsv
./verifica --macchina > esiti.tsv 2> errori.txt
# ESITO, NOME, DETTAGLIO, INPUT, ATTESO, OTTENUTO (e poi altro): per ogni controllo un
# commento di una riga, e per quelli non giusti un blocco con il suggerimento. Ogni
# riga del blocco comincia con uno spazio, un - o un >: cio' che stampa il programma
# dello studente non diventa un voto. Il voto con il punto decimale (LC_ALL=C).
LC_ALL=C awk -F'\t' -v minimo="$minimo" -v massimo="$massimo" '
    FNR == NR { titolo[$1] = $2; ordine[++n] = $1; next }
    { esito[$2] = $1; dettaglio[$2] = $3; input[$2] = $4; atteso[$2] = $5; ottenuto[$2] = $6 }
    END {
        for (i = 1; i <= n; i++) {
            c = ordine[i]
            if (esito[c] == "ok") {
                giusti++
                print "Comment :=>>giusto: " titolo[c]
                continue
            }
            print "Comment :=>>" (c in esito ? "da correggere: " : "senza esito: ") titolo[c]
            print "<|--"
            print "-" titolo[c]
            if (dettaglio[c] != "") print "  " dettaglio[c]
            if (input[c] != "") print ">input:    " input[c]
            if (atteso[c] != "") print ">atteso:   " atteso[c]
            if (ottenuto[c] != "") print ">ottenuto: " ottenuto[c]
            print "--|>"
        }
        printf "Comment :=>>%d controlli su %d giusti\n", giusti, n
        printf "Grade :=>>%.2f\n", n ? minimo + (massimo - minimo) * giusti / n : minimo
    }' controlli.tsv esiti.tsv
ESECUZIONE
} > vpl_execution
chmod +x vpl_execution
