#!/usr/bin/env bash
# La cache della verifica compilata di correggi: si compila correggi, e lo si avvia
# piu' volte su due consegne con un g++ che annota ogni compilazione di verifica.cpp.
# La verifica si ricompila solo quando cambia cio' che la fa (un file dell'esercizio,
# il compilatore), una voce guastata non si usa, due correzioni insieme con la cache
# vuota finiscono tutte e due, una cache che non si scrive non ferma correggi; la
# tabella e' sempre la stessa. Poi sotto wine, con la cache in %LOCALAPPDATA%.
# L'esercizio e' il primo di esercizi/.
# Uso: tools/controlla/cache.sh [--prova]   (da qualunque cartella; pacchetti g++, wine,
#      g++-mingw-w64-x86-64-posix)
#      --prova: prima, copie di correggi.cpp guastate apposta che deve rifiutare.
set -euo pipefail
prova=false
[[ ${1:-} == --prova ]] && { prova=true; shift; }
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh

if $prova; then
    questo=tools/controlla/cache.sh
    esito=0
    rifiuta "la chiave senza i file dell'esercizio" correggi/correggi.cpp 's/^            impronta_albero(i, unisci(radice, v\[n\]), v\[n\]);$/            (void)0;/' \
        "casi.h cambiato" "$questo" || esito=1
    rifiuta "la chiave senza il compilatore" correggi/correggi.cpp 's/^    i.aggiungi(contenuto);$/    (void)0;/' \
        "un compilatore aggiornato" "$questo" || esito=1
    rifiuta "la voce presa senza guardarne l'impronta" correggi/correggi.cpp 's/ \&\& impronta_file(a) == attesa;$/;/' \
        "voce guastata" "$questo" || esito=1
    ((esito == 0)) || exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
errori=0
no() {
    echo "cache: NO, $*" >&2
    errori=$((errori + 1))
}

esercizio=$(find esercizi -mindepth 1 -maxdepth 1 -type d -name '[0-9]*-*' -printf '%f\n' | sort -n | head -1)
mkdir -p "$tmp/bin" "$tmp/esercizi" "$tmp/consegne" "$tmp/gxx"
cp correggi/*.cpp correggi/*.h "$tmp/bin/"
[[ -z ${QUOZIENTE_CORREGGI:-} ]] || cp "$QUOZIENTE_CORREGGI" "$tmp/bin/"
# correggi include esercizi/comune/, accanto.
cp -r esercizi/comune "esercizi/$esercizio" "$tmp/esercizi/"
g++ -std=c++11 -O2 -o "$tmp/bin/correggi" "$tmp/bin/correggi.cpp"
file_studente=$(cd "$tmp/esercizi/$esercizio" && g++ -o "$tmp/verifica" verifica.cpp && "$tmp/verifica" --file | head -1)
# Una consegna da finire (la traccia dell'esercizio) e una che non si compila.
cp "esercizi/$esercizio/$file_studente" "$tmp/consegne/Verdi Luca.cpp"
echo 'non e C++' > "$tmp/consegne/Gialli Ada.cpp"

# Un g++ che annota le compilazioni della verifica e avvia quello del sistema; la
# seconda versione e' un altro file nello stesso posto, come un compilatore aggiornato.
# Dalle consegne confinate il registro non si scrive, e non serve.
gxx() { # versione
    # shellcheck disable=SC2016 # i $ sono dello script del g++
    printf '#!/bin/sh\n# versione %s\nfor a; do [ "$a" = verifica.cpp ] && echo compila >> %q 2> /dev/null; done\nexec %q "$@"\n' \
        "$1" "$tmp/compilazioni" "$(command -v g++)" > "$tmp/gxx/g++"
    chmod +x "$tmp/gxx/g++"
}
gxx 1

# Una correzione: la cache in $1. In $compilata "si" se ha compilato la
# verifica, in $tmp/tabella-$2.csv la tabella.
corregge() { # cache, nome
    local stato=0
    : > "$tmp/compilazioni"
    XDG_CACHE_HOME=$1 timeout -k 5 120 "$tmp/bin/correggi" --gxx "$tmp/gxx/g++" "$tmp/esercizi/$esercizio" \
        "$tmp/consegne" "$tmp/risultati-$2" > "$tmp/uscita-$2" 2>&1 || stato=$?
    ((stato == 0)) || no "$2: correggi finisce con stato $stato: $(cat "$tmp/uscita-$2")"
    compilata=$([[ -s $tmp/compilazioni ]] && echo si || echo no)
    cp "$tmp/risultati-$2/classe.csv" "$tmp/tabella-$2.csv" 2> /dev/null || : > "$tmp/tabella-$3.csv"
}
# Il caso, e se la verifica si deve compilare.
atteso() { # caso, si|no
    corregge "$tmp/cache" "$1"
    [[ $compilata == "$2" ]] || no "$1: la verifica compilata: $compilata invece di $2"
    cmp -s "$tmp/tabella-$1.csv" "$tmp/tabella-la prima.csv" || no "$1: la tabella non e' quella della prima correzione"
}
casi=$tmp/esercizi/$esercizio/casi.h
cp "$casi" "$tmp/casi.h"
atteso "la prima" si
[[ -s "$tmp/tabella-la prima.csv" ]] || no "la prima correzione non scrive la tabella"
atteso "la seconda" no
echo '// un commento in piu' >> "$casi"
atteso "casi.h cambiato" si
cp "$tmp/casi.h" "$casi"
atteso "casi.h com'era" no
gxx 2
atteso "un compilatore aggiornato" si
# Ogni voce guastata: la verifica al suo posto e' un file che non parte.
for v in "$tmp/cache/correggi"/verifica-*; do
    [[ $v == *.impronta ]] || printf '#!/bin/sh\nexit 3\n' > "$v"
done
atteso "voce guastata" si
atteso "dopo la voce guastata" no

# Due correzioni insieme, con la cache vuota.
XDG_CACHE_HOME=$tmp/insieme "$tmp/bin/correggi" --gxx "$tmp/gxx/g++" "$tmp/esercizi/$esercizio" "$tmp/consegne" \
    "$tmp/risultati-a" > "$tmp/uscita-a" 2>&1 &
pid=$!
corregge "$tmp/insieme" b
stato=0
wait "$pid" || stato=$?
((stato == 0)) || no "di due correzioni insieme, una finisce con stato $stato: $(cat "$tmp/uscita-a")"
for r in a b; do
    cmp -s "$tmp/risultati-$r/classe.csv" "$tmp/tabella-la prima.csv" || no "di due correzioni insieme, la tabella $r e' un'altra"
done
[[ -z $(find "$tmp/insieme" -name '*.provvisorio') ]] || no "due correzioni insieme lasciano file provvisori nella cache"

# Una cache che non si scrive (al suo posto un file): correggi va avanti senza.
: > "$tmp/un file"
corregge "$tmp/un file" "cache che non si scrive"
cmp -s "$tmp/tabella-cache che non si scrive.csv" "$tmp/tabella-la prima.csv" || no "con una cache che non si scrive, la tabella e' un'altra"

# Sotto wine la cache sta in %LOCALAPPDATA%: la prima correzione vi scrive la voce, la
# seconda la usa com'e', una voce guastata si riscrive; la tabella e' sempre la stessa.
# Le prove con --prova guastano la parte comune, e qui non ripassano.
sotto_wine() {
    local c voce prima stato
    leggi_mingw || return 1
    prefisso_wine "$tmp/wine"
    trap 'WINEPREFIX=$tmp/wine/prefisso wineserver -k 2> /dev/null || true; rm -rf "$tmp"' EXIT
    c=$WINEPREFIX/drive_c
    mkdir -p "$c/correggi" "$c/esercizi" "$c/consegne"
    cp "$tmp/bin/"*.cpp "$tmp/bin/"*.h "$c/correggi/"
    cp -r esercizi/comune "esercizi/$esercizio" "$c/esercizi/"
    "$mingw_gxx" -std=c++11 -O2 -static -o "$c/correggi/correggi.exe" "$c/correggi/correggi.cpp"
    mingw_di_codeblocks "$c/Program Files/CodeBlocks/MinGW/bin"
    cp "$tmp/consegne/"*.cpp "$c/consegne/"
    for giro in prima seconda guastata; do
        stato=0
        (cd "$c/correggi" && timeout -k 5 300 wine ./correggi.exe "..\\esercizi\\$esercizio" '..\consegne' "..\\risultati-$giro") \
            > "$tmp/wine-$giro" 2>&1 || stato=$?
        ((stato == 0)) || no "sotto wine, $giro correzione: stato $stato: $(cat "$tmp/wine-$giro")"
        cmp -s <(tr -d '\r' < "$c/risultati-$giro/classe.csv") <(tr -d '\r' < "$c/risultati-prima/classe.csv") ||
            no "sotto wine, $giro correzione: la tabella non e' quella della prima"
        voce=$(find "$c/users" -path '*/correggi/verifica-*.exe' -print -quit)
        [[ -n $voce && -f $voce.impronta ]] || { no "sotto wine, $giro correzione: in %LOCALAPPDATA%\\correggi non c'e' la voce"; return; }
        case $giro in
            prima) touch -d '-1 hour' "$voce" && prima=$(stat -c %Y "$voce") ;;
            seconda)
                [[ $(stat -c %Y "$voce") == "$prima" ]] || no "sotto wine, la seconda correzione riscrive la voce della cache"
                printf 'guasta' > "$voce" ;;
            guastata) [[ $(stat -c %s "$voce") -gt 1000 ]] || no "sotto wine, la voce guastata resta guastata" ;;
        esac
    done
    wineserver -k 2> /dev/null || true
    echo "cache: sotto wine, in %LOCALAPPDATA%\\correggi"
}
if [[ -n ${QUOZIENTE_CORREGGI:-} ]]; then
    echo "cache: una prova guastata: niente cache sotto wine"
else
    sotto_wine
fi

((errori == 0)) || exit 1
echo "cache: la verifica si ricompila solo quando cambia, e la tabella resta la stessa"
