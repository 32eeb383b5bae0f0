#!/usr/bin/env bash
# La cache della verifica compilata di correggi: si compila correggi, e lo si avvia
# piu' volte su due consegne con un g++ che annota ogni compilazione di verifica.cpp.
# La verifica si ricompila solo quando cambia cio' che la fa (un file dell'esercizio,
# il compilatore), una voce guastata non si usa, due correzioni insieme con la cache
# piena finiscono tutte e due, la cache tiene solo le voci usate per ultime, una cache
# che non si scrive non ferma correggi; la
# tabella e' sempre la stessa, e nessuna consegna compila la sonda, che correggi compila
# una volta. Poi la sonda della verifica dello studente: si ricompila solo quando cambia
# cio' che la fa, e ogni corsa ha il suo segno e il suo seme; il programma e' collegato
# da gold dove il compilatore lo accetta, con gli errori di ld. Poi sotto wine, con la
# cache in %LOCALAPPDATA%. L'esercizio e' il primo di esercizi/.
# Uso: tools/controlla/cache.sh [--prova]   (da qualunque cartella; pacchetti g++, wine,
#      g++-mingw-w64-x86-64-posix)
#      --prova: prima, copie di correggi.cpp e di verifica.h guastate apposta che deve
#      rifiutare.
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
    rifiuta "la voce usata senza rinfrescarne la data" correggi/correggi.cpp 's/^        tocca(voce);$/        (void)0;/' \
        "dopo la cache piena" "$questo" || esito=1
    rifiuta "la cache mai sfoltita" correggi/correggi.cpp 's/^        sfoltisci_cache(cache);$/        (void)0;/' \
        "una cache piena: restano" "$questo" || esito=1
    rifiuta "la sonda di correggi non data alle consegne" correggi/correggi.cpp 's/^        copia_albero(k.lavoro, unisci(qui, "verifica-lavoro"));$/        (void)0;/' \
        "la prima correzione non prova la consegna da finire" "$questo" || esito=1
    rifiuta "la chiave della sonda senza i file inclusi" esercizi/comune/verifica.h 's/^                da_leggere.push_back(incluso);$/                (void)0;/' \
        "casi.h cambiato" "$questo" || esito=1
    rifiuta "il segnaposto preso anche se non e' solo" esercizi/comune/verifica.h 's/ || testo.find(posto, p + 1) != std::string::npos)$/)/' \
        "il segnaposto nel file" "$questo" || esito=1
    rifiuta "il seme della corsa non scritto nel programma" esercizi/comune/verifica.h 's/std::sprintf(b, " %lu", seme);/std::sprintf(b, " %lu", 1UL);/' \
        "la soluzione non passa" "$questo" || esito=1
    rifiuta "il linker scelto mai usato" esercizi/comune/verifica.h 's/^            collegatore_ = collegatore_accettato();$/            (void)0;/' \
        "il programma e' di gold" "$questo" || esito=1
    rifiuta "il linker scelto non scritto accanto alla sonda" esercizi/comune/verifica.h 's/ + "\\n" + collegatore_);$/ + "\\n");/' \
        "con la sonda gia' compilata, il programma" "$questo" || esito=1
    rifiuta "un collegamento fallito non rifatto con ld" esercizi/comune/verifica.h 's/ \&\& messaggi_.find("collect2") != std::string::npos)$/ \&\& false)/' \
        "dice altro che con ld" "$questo" || esito=1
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
[[ -z ${QUOZIENTE_COMUNE:-} ]] || cp "$QUOZIENTE_COMUNE" "$tmp/esercizi/comune/"
g++ -std=c++11 -O2 -o "$tmp/bin/correggi" "$tmp/bin/correggi.cpp"
file_studente=$(cd "$tmp/esercizi/$esercizio" && g++ -o "$tmp/verifica" verifica.cpp && "$tmp/verifica" --file | head -1)
# Una consegna da finire (la traccia dell'esercizio) e una che non si compila.
cp "esercizi/$esercizio/$file_studente" "$tmp/consegne/Verdi Luca.cpp"
echo 'non e C++' > "$tmp/consegne/Gialli Ada.cpp"

# Un g++ che annota le compilazioni della verifica e della sonda e avvia quello del
# sistema; la seconda versione e' un altro file nello stesso posto, come un compilatore
# aggiornato. Dalle consegne confinate il registro non si scrive: li' la sonda non si
# compila, perche' correggi la compila una volta per tutte, e se la consegna la
# compilasse il g++ si rifiuta, e la sua riga lo mostra.
# Annota anche le prove dei linker; con "senza-linker", come un compilatore che non ne
# ha altri, rifiuta -fuse-ld=.
gxx() { # versione [senza-linker]
    local rifiuta=:
    # shellcheck disable=SC2016 # $a e' dello script del g++
    [[ ${2:-} == senza-linker ]] && rifiuta='echo "g++: error: unrecognized command-line option $a" >\&2; exit 1'
    # shellcheck disable=SC2016 # i $ sono dello script del g++
    printf '#!/bin/sh\n# versione %s\nfor a; do\n  [ "$a" = verifica.cpp ] && echo compila >> %q 2> /dev/null\n  [ "$a" = sonda.cpp ] && { echo sonda >> %q 2> /dev/null || exit 1; }\n  case $a in */collega.cpp) echo linker >> %q 2> /dev/null ;; -fuse-ld=*) %s ;; esac\ndone\nexec %q "$@"\n' \
        "$1" "$tmp/compilazioni" "$tmp/compilazioni" "$tmp/compilazioni" "$rifiuta" "$(command -v g++)" > "$tmp/gxx/g++"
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
    compilata=$(grep -q "^compila$" "$tmp/compilazioni" && echo si || echo no)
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
grep -q '^"Verdi Luca";"giusti: ' "$tmp/tabella-la prima.csv" ||
    no "la prima correzione non prova la consegna da finire: $(grep Verdi "$tmp/tabella-la prima.csv")"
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

# La cache tiene le voci usate per ultime, non piu' di voci_cache: voci finte piu' nuove
# di quella vera, che resta perche' la correzione la usa e ne rinfresca la data, e la
# prossima correzione non ricompila; un file provvisorio di due ore fa si toglie, uno di
# adesso resta (e' di una correzione in corso).
voci_cache=$(sed -n 's/^const std::size_t voci_cache = \([0-9]*\);$/\1/p' correggi/correggi.cpp)
finte() { # cartella, quante
    local i
    mkdir -p "$1"
    for ((i = 0; i < $2; i++)); do
        printf 'finta' > "$1/verifica-finta$i" && printf 'x' > "$1/verifica-finta$i.impronta"
        touch -d "-$((i + 1)) hours" "$1/verifica-finta$i" "$1/verifica-finta$i.impronta"
    done
}
contate() { # cartella
    find "$1" -name 'verifica-*' ! -name '*.impronta' ! -name '*.provvisorio' | wc -l
}
vera=$(find "$tmp/cache/correggi" -name 'verifica-*' ! -name '*.*' -printf '%T@ %p\n' | sort -rn | head -1 | cut -d' ' -f2-)
touch -d '-10 days' "$vera"
finte "$tmp/cache/correggi" $((voci_cache + 2))
printf 'a meta' > "$tmp/cache/correggi/verifica-finta0.7.provvisorio"
touch -d '-2 hours' "$tmp/cache/correggi/verifica-finta0.7.provvisorio"
printf 'a meta' > "$tmp/cache/correggi/verifica-finta1.8.provvisorio"
atteso "una cache piena" no
(($(contate "$tmp/cache/correggi") <= voci_cache)) || no "una cache piena: restano $(contate "$tmp/cache/correggi") voci, piu' di $voci_cache"
[[ -f $vera ]] || no "una cache piena: la voce appena usata e' tolta"
[[ ! -e $tmp/cache/correggi/verifica-finta0.7.provvisorio ]] || no "una cache piena: il file provvisorio di due ore fa resta"
[[ -e $tmp/cache/correggi/verifica-finta1.8.provvisorio ]] || no "una cache piena: il file provvisorio di adesso e' tolto"
atteso "dopo la cache piena" no

# Due correzioni insieme, con la cache piena di voci finte: tutte e due finiscono, con
# la stessa tabella, e la cache resta nei limiti.
finte "$tmp/insieme/correggi" $((voci_cache + 4))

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
(($(contate "$tmp/insieme/correggi") <= voci_cache)) || no "dopo due correzioni insieme restano $(contate "$tmp/insieme/correggi") voci"

# Una cache che non si scrive (al suo posto un file): correggi va avanti senza.
: > "$tmp/un file"
corregge "$tmp/un file" "cache che non si scrive"
cmp -s "$tmp/tabella-cache che non si scrive.csv" "$tmp/tabella-la prima.csv" || no "con una cache che non si scrive, la tabella e' un'altra"

# La sonda della verifica dello studente: compilata una volta, in verifica-lavoro/, e di
# nuovo solo quando cambia un suo file (anche uno che include da ../comune), il
# compilatore o il suo oggetto. A ogni corsa il programma ha un altro segno e altri casi
# nuovi; un file che contiene il segnaposto si prova con la sonda compilata per la corsa.
studente=$tmp/studente/$esercizio
mkdir -p "$tmp/studente"
cp -r esercizi/comune "esercizi/$esercizio" "$tmp/studente/"
[[ -z ${QUOZIENTE_COMUNE:-} ]] || cp "$QUOZIENTE_COMUNE" "$tmp/studente/comune/"
titolo=$(tools/comune/blocco.sh --sottosezioni "Soluzioni degli esercizi" "$guida" | grep -m1 "^${esercizio%%-*}\. ")
tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$studente/$file_studente"
gxx 1
(cd "$studente" && g++ -DVERIFICA_GXX="\"$tmp/gxx/g++\"" -o verifica verifica.cpp)
sonda() { # caso, si|no
    local compilata stato=0
    : > "$tmp/compilazioni"
    (cd "$studente" && timeout -k 5 60 ./verifica --macchina > "$tmp/sonda-$1" 2>&1) || stato=$?
    ((stato == 0)) || no "sonda, $1: la soluzione non passa (stato $stato): $(grep -v '^ok' "$tmp/sonda-$1")"
    compilata=$(grep -q '^sonda$' "$tmp/compilazioni" && echo si || echo no)
    [[ $compilata == "$2" ]] || no "sonda, $1: la sonda compilata: $compilata invece di $2"
}
sonda "la prima" si
cp "$studente/verifica-lavoro/programma" "$tmp/programma-prima"
sonda "la seconda" no
! cmp -s "$tmp/programma-prima" "$studente/verifica-lavoro/programma" ||
    no "sonda: due corse hanno lo stesso programma, con lo stesso segno e lo stesso seme"
echo '// un commento in piu' >> "$studente/casi.h"
sonda "casi.h cambiato" si
echo '// un commento in piu' >> "$tmp/studente/comune/segni.h"
sonda "segni.h, incluso da sonda.h, cambiato" si
sonda "dopo segni.h" no
printf 'guasta' > "$studente/verifica-lavoro/sonda.o"
sonda "sonda.o guastata" si
gxx 2
touch -d '-1 day' "$tmp/gxx/g++"
sonda "un compilatore aggiornato" si
printf '\nconst char *segnaposto = "%s";\n' "$(sed -n 's/^#define VERIFICA_SEGNAPOSTO "\(.*\)"$/\1/p' esercizi/comune/segni.h)" \
    >> "$studente/$file_studente"
sonda "il segnaposto nel file" si

# Il linker del file con la sonda: gold se il compilatore lo accetta (gold lascia la sua
# nota nel programma), scelto con la sonda e non a ogni corsa; ld con un compilatore che
# non ha altri linker. Un file che chiama un sottoprogramma che non c'e' ha, con l'uno e
# con l'altro, le righe di ld: gold scrive l'errore in un altro modo.
gold() { readelf -W -S "$studente/verifica-lavoro/programma" | grep -q '\.note\.gnu\.gold-version' && echo si || echo no; }
tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$studente/$file_studente"
gxx 3
sonda "un compilatore con gold" si
con_gold=$(g++ -fuse-ld=gold -x c++ -o "$tmp/gold" - <<< 'int main() {}' 2> /dev/null && echo si || echo no)
grep -q '^linker$' "$tmp/compilazioni" || no "linker: con la sonda non si prova un linker"
[[ $(gold) == "$con_gold" ]] || no "linker: il compilatore accetta gold ($con_gold), il programma e' di gold ($(gold))"
sonda "di nuovo con gold" no
! grep -q '^linker$' "$tmp/compilazioni" || no "linker: con la sonda gia' compilata si riprovano i linker"
[[ $(gold) == "$con_gold" ]] || no "linker: con la sonda gia' compilata, il programma e' di gold ($(gold)), non come prima"
saluta() { # uscita
    sed 's/^\(int main()\)$/void Saluta();\n\n\1/; 0,/^{$/s//{\n    Saluta();/' "$tmp/soluzione-saluta" > "$studente/$file_studente"
    (cd "$studente" && timeout -k 5 60 ./verifica --macchina > "$1" 2>&1) || true
    tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$studente/$file_studente"
}
tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$tmp/soluzione-saluta"
saluta "$tmp/saluta-gold"
gxx 4 senza-linker
sonda "un compilatore senza altri linker" si
[[ $(gold) == no ]] || no "linker: un compilatore che rifiuta -fuse-ld= ha collegato con gold"
saluta "$tmp/saluta-ld"
grep -q "undefined reference to \`Saluta()'" "$tmp/saluta-ld" || no "linker: il file che chiama Saluta non dice l'errore di ld: $(head -1 "$tmp/saluta-ld")"
cmp -s "$tmp/saluta-gold" "$tmp/saluta-ld" ||
    no "linker: con gold il file che chiama Saluta dice altro che con ld: $(diff "$tmp/saluta-ld" "$tmp/saluta-gold" | head -4)"

# Sotto wine la cache sta in %LOCALAPPDATA%: la prima correzione vi scrive la voce, la
# seconda la usa com'e' e ne rinfresca la data, una voce guastata si riscrive; la
# tabella e' sempre la stessa.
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
            prima) touch -d '-1 hour' "$voce" && prima=$(stat -c %i "$voce") ;;
            seconda)
                [[ $(stat -c %i "$voce") == "$prima" ]] || no "sotto wine, la seconda correzione riscrive la voce della cache"
                (($(stat -c %Y "$voce") > $(date -d '-10 min' +%s))) || no "sotto wine, la seconda correzione usa la voce senza rinfrescarne la data"
                printf 'guasta' > "$voce" ;;
            guastata) [[ $(stat -c %s "$voce") -gt 1000 ]] || no "sotto wine, la voce guastata resta guastata" ;;
        esac
    done
    wineserver -k 2> /dev/null || true
    echo "cache: sotto wine, in %LOCALAPPDATA%\\correggi"
}
if [[ -n ${QUOZIENTE_CORREGGI:-}${QUOZIENTE_COMUNE:-} ]]; then
    echo "cache: una prova guastata: niente cache sotto wine"
else
    sotto_wine
fi

((errori == 0)) || exit 1
echo "cache: la verifica si ricompila solo quando cambia, e la tabella resta la stessa"
