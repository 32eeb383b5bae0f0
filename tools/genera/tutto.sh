#!/usr/bin/env bash
# Rifà ogni file della lezione fatto dagli strumenti, nell'ordine in cui l'uno viene
# dall'altro: il registro della corsa in gdb e la sessione lezione/gdb.txt, poi da quel
# registro le figure, la dispensa, la schermata del proiettore, la pagina passo passo e
# la chiave della tabella di traccia dell'esercizio 3. Con --schermate anche le
# schermate degli IDE (lente, e da guardare prima di committarle).
# Uso: tools/genera/tutto.sh [--schermate]   (da qualunque cartella)
set -euo pipefail
qui=$(dirname "${BASH_SOURCE[0]}")
"$qui/corsa.py"
"$qui/figure.py"
"$qui/passo-passo.py"
"$qui/traccia.py"
echo "tutto: lezione/corsa.json, lezione/gdb.txt, le figure, la dispensa, il proiettore, la pagina e la chiave della traccia rifatte"
if [[ ${1:-} == --schermate ]]; then
    "$qui/schermate.sh"
fi
