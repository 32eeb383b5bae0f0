#!/usr/bin/env bash
# Quanto costa correggi rispetto a compilare la classe, su due processori (taskset):
# hyperfine misura nella stessa corsa, una dopo l'altra e piu' volte, la compilazione
# dei 25 file da soli (due alla volta, con le opzioni della verifica), correggi sulle
# 25 consegne, e correggi sulle stesse con tre che non finiscono al posto di tre
# giuste. Stampa i tempi e i rapporti accanto ai traguardi: correggi al piu' 1.5
# volte la compilazione, e le tre che non finiscono al piu' 4 s in piu'. E' una
# misura, non un test: un tempo non la fa fallire.
# Uso: tools/misura/classe.sh [PROCESSORI]   (da qualunque cartella; PROCESSORI per
#      taskset -c, 0,1 se non si dice; pacchetti g++, hyperfine, jq, util-linux)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
processori=${1:-0,1}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# L'esercizio e la sua soluzione della guida, come in tools/controlla/classe.sh.
esercizio=$(find esercizi -mindepth 1 -maxdepth 1 -type d -name '[0-9]*-*' -printf '%f\n' | sort -n | head -1)
titolo=$(tools/comune/blocco.sh --sottosezioni "Soluzioni degli esercizi" "$guida" | grep -m1 "^${esercizio%%-*}\. ")
tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$tmp/soluzione.cpp"
riga=$(tools/comune/blocco.sh "Gli esercizi in laboratorio" sh 1 "$guida" | sed -n 1p)
mkdir -p "$tmp/bin" "$tmp/esercizi" "$tmp/classe" "$tmp/tre" "$tmp/compilati"
cp correggi/*.cpp correggi/*.h "$tmp/bin/"
(cd "$tmp/bin" && bash -c "$riga")
cp -r esercizi/comune "esercizi/$esercizio" "$tmp/esercizi/"

# 25 consegne giuste, ognuna con il suo nome in un commento (file diversi); nelle
# "tre", tre di queste non finiscono mai.
for i in $(seq -w 1 25); do
    { echo "// Studente $i"; cat "$tmp/soluzione.cpp"; } > "$tmp/classe/Studente $i.cpp"
    cp "$tmp/classe/Studente $i.cpp" "$tmp/tre/"
done
for i in 01 02 03; do
    { printf 'namespace {\nstruct Ciclo {\n    Ciclo()\n    {\n        for (volatile unsigned i = 0;; i = i + 1) {\n        }\n    }\n} ciclo;\n}\n'
        cat "$tmp/soluzione.cpp"; } > "$tmp/tre/Studente $i.cpp"
done

q() { printf '%q' "$1"; }
compila="find $(q "$tmp/classe") -name '*.cpp' -print0 | xargs -0 -P 2 -I{} g++ -Wall -Wextra -o {}.exe {}"
corregge="$(q "$tmp/bin/correggi") $(q "$tmp/esercizi/$esercizio")"
taskset -c "$processori" hyperfine --shell=bash --warmup 1 --runs 5 --style basic --export-json "$tmp/tempi.json" \
    --prepare "rm -f $(q "$tmp/classe")/*.exe" \
    -n compila "$compila" \
    -n classe "$corregge $(q "$tmp/classe") $(q "$tmp/risultati") > /dev/null" \
    -n tre "$corregge $(q "$tmp/tre") $(q "$tmp/risultati-tre") > /dev/null"
media() { jq -r --arg p "$1" '.results[] | select(.command == $p) | .mean' "$tmp/tempi.json"; }
c=$(media compila) k=$(media classe) t=$(media tre)
awk -v c="$c" -v k="$k" -v t="$t" -v p="$processori" 'BEGIN {
    printf "Su taskset -c %s, la media di cinque:\n", p
    printf "  compilare i 25 file                 %6.2f s\n", c
    printf "  correggi sulle 25                   %6.2f s  (%.2f volte; traguardo 1.5: %s)\n", k, k / c, k <= 1.5 * c ? "si" : "no"
    printf "  correggi, tre che non finiscono     %6.2f s  (%+.2f s; traguardo +4 s: %s)\n", t, t - k, t - k <= 4 ? "si" : "no"
}'
