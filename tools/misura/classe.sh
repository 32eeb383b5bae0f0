#!/usr/bin/env bash
# Quanto costa correggi rispetto a compilare la classe, su due processori (taskset):
# hyperfine misura nella stessa corsa, una dopo l'altra e piu' volte, la compilazione
# dei 25 file da soli (due alla volta, con le opzioni della verifica), correggi sulle
# 25 consegne, e correggi sulle stesse con tre che non finiscono al posto di tre
# giuste. Stampa i tempi e i rapporti accanto ai traguardi: correggi al piu' 1.5
# volte la compilazione, e le tre che non finiscono al piu' 4 s in piu'. E' una
# misura, non un test: un tempo non la fa fallire.
# Con --wine, poi, lo stesso sotto wine: correggi.exe con il g++ per Windows di
# tools/comune/g++-wine.cpp dove lo mette Code::Blocks, accanto alle stesse
# compilazioni avviate da wine (traguardo: al piu' 3 volte).
# Con --prima COMMIT, nella stessa corsa anche correggi e gli esercizi di quel commit
# sulle stesse 25: il prima e il dopo di una modifica, con lo stesso carico.
# Uso: tools/misura/classe.sh [--wine] [--prima COMMIT] [PROCESSORI]   (da qualunque
#      cartella; PROCESSORI per taskset -c, 0,1 se non si dice; pacchetti g++,
#      hyperfine, jq, util-linux, git, e per --wine wine e g++-mingw-w64-x86-64-posix)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
con_wine=false prima=
[[ ${1:-} == --wine ]] && { con_wine=true; shift; }
[[ ${1:-} == --prima ]] && { prima=$(git rev-parse --verify "${2:-}^{commit}") || exit 1; shift 2; }
processori=${1:-0,1}
tmp=$(mktemp -d)
trap '{ [[ -d $tmp/wine/prefisso ]] && WINEPREFIX=$tmp/wine/prefisso wineserver -k 2> /dev/null; } || true; rm -rf "$tmp"' EXIT

# L'esercizio e la sua soluzione della guida, come in tools/controlla/classe.sh.
esercizio=$(find esercizi -mindepth 1 -maxdepth 1 -type d -name '[0-9]*-*' -printf '%f\n' | sort -n | head -1)
titolo=$(tools/comune/blocco.sh --sottosezioni "Soluzioni degli esercizi" "$guida" | grep -m1 "^${esercizio%%-*}\. ")
tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$tmp/soluzione.cpp"
riga=$(tools/comune/blocco.sh "Gli esercizi in laboratorio" sh 1 "$guida" | sed -n 1p)
mkdir -p "$tmp/bin" "$tmp/esercizi" "$tmp/classe" "$tmp/tre" "$tmp/compilati"
# correggi include esercizi/comune/, accanto.
cp correggi/*.cpp correggi/*.h "$tmp/bin/"
cp -r esercizi/comune "esercizi/$esercizio" "$tmp/esercizi/"
(cd "$tmp/bin" && bash -c "$riga")
if [[ -n $prima ]]; then
    mkdir -p "$tmp/prima"
    git archive "$prima" correggi esercizi | tar -x -C "$tmp/prima"
    (cd "$tmp/prima/correggi" && bash -c "$riga")
fi

# La cache della verifica compilata e' della misura: la riempie il giro di
# riscaldamento, e "senza cache" la svuota prima di ogni giro.
export XDG_CACHE_HOME=$tmp/cache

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
preparati=(--prepare "rm -f $(q "$tmp/classe")/*.exe" --prepare true --prepare true --prepare "rm -rf $(q "$XDG_CACHE_HOME")")
misure=(-n compila "$compila"
    -n classe "$corregge $(q "$tmp/classe") $(q "$tmp/risultati") > /dev/null"
    -n tre "$corregge $(q "$tmp/tre") $(q "$tmp/risultati-tre") > /dev/null"
    -n "senza cache" "$corregge $(q "$tmp/classe") $(q "$tmp/risultati") > /dev/null")
[[ -z $prima ]] || { preparati+=(--prepare true) && misure+=(-n prima "$(q "$tmp/prima/correggi/correggi") \
    $(q "$tmp/prima/esercizi/$esercizio") $(q "$tmp/classe") $(q "$tmp/risultati-prima") > /dev/null"); }
taskset -c "$processori" hyperfine --shell=bash --warmup 1 --runs 5 --style basic --export-json "$tmp/tempi.json" \
    "${preparati[@]}" "${misure[@]}"
media() { jq -r --arg p "$1" '.results[] | select(.command == $p) | .mean' "$tmp/tempi.json"; }
c=$(media compila) k=$(media classe) t=$(media tre) s=$(media "senza cache")
awk -v c="$c" -v k="$k" -v t="$t" -v s="$s" -v p="$processori" 'BEGIN {
    printf "Su taskset -c %s, la media di cinque:\n", p
    printf "  compilare i 25 file                 %6.2f s\n", c
    printf "  correggi sulle 25                   %6.2f s  (%.2f volte; traguardo 1.5: %s)\n", k, k / c, k <= 1.5 * c ? "si" : "no"
    printf "  correggi, tre che non finiscono     %6.2f s  (%+.2f s; traguardo +4 s: %s)\n", t, t - k, t - k <= 4 ? "si" : "no"
    printf "  correggi sulle 25, senza la cache   %6.2f s  (%.2f volte)\n", s, s / c
}'
[[ -z $prima ]] || awk -v c="$c" -v k="$(media prima)" -v r="${prima:0:7}" 'BEGIN {
    printf "  correggi di %s sulle 25         %6.2f s  (%.2f volte)\n", r, k, k / c
}'

$con_wine || exit 0
# Sotto wine, in un prefisso temporaneo, tutto su C: come in laboratorio.
leggi_avvisi && leggi_mingw
riga_bat=$(tools/comune/blocco.sh "Gli esercizi in laboratorio" bat 1 "$guida" | sed -n 1p)
prefisso_wine "$tmp/wine"
c=$WINEPREFIX/drive_c
mingw_cb="$c/Program Files/CodeBlocks/MinGW/bin"
mkdir -p "$c/correggi" "$c/esercizi" "$c/classe"
cp correggi/*.cpp correggi/*.h "$c/correggi/"
cp -r esercizi/comune "esercizi/$esercizio" "$c/esercizi/"
(cd "$c/correggi" && bash -c "'$mingw_gxx' ${riga_bat#\"*\" }")
mingw_di_codeblocks "$mingw_cb"
cp "$tmp/classe/"*.cpp "$c/classe/"
# Un wineserver solo per tutti i giri: nessuno misura il suo avvio.
wineserver -p
gxx_wine='C:\Program Files\CodeBlocks\MinGW\bin\g++.exe'
taskset -c "$processori" hyperfine --shell=bash --warmup 1 --runs 3 --style basic --export-json "$tmp/wine.json" \
    --prepare "rm -f $(q "$c/classe")/*.exe" \
    -n compila "cd $(q "$c/classe") && printf '%s\0' *.cpp | xargs -0 -P 2 -I{} wine $(q "$gxx_wine") -Wall -Wextra -o {}.exe {}" \
    -n classe "cd $(q "$c/correggi") && wine ./correggi.exe $(q "..\\esercizi\\$esercizio") $(q '..\classe') $(q '..\risultati') > /dev/null 2>&1"
wineserver -k
mw() { jq -r --arg p "$1" '.results[] | select(.command == $p) | .mean' "$tmp/wine.json"; }
awk -v c="$(mw compila)" -v k="$(mw classe)" -v p="$processori" 'BEGIN {
    printf "Sotto wine, su taskset -c %s, la media di tre:\n", p
    printf "  compilare i 25 file                 %6.2f s\n", c
    printf "  correggi.exe sulle 25               %6.2f s  (%.2f volte; traguardo 3: %s)\n", k, k / c, k <= 3 * c ? "si" : "no"
}'
