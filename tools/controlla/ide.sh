#!/usr/bin/env bash
# Le strade degli IDE del laboratorio, come le prende uno studente, senza schermo, e
# cio' che il README ("In un IDE del laboratorio") ne dice:
# - Code::Blocks compila quoziente.cbp (Debug e Release) da una configurazione
#   preparata (tools/comune/codeblocks.conf: senza, alla prima apertura compare la
#   finestra "Compilers auto-detection" e Code::Blocks aspetta); il suo stato di
#   uscita segue il compilatore, e una copia rotta di main.cpp lo fa fallire;
# - i comandi del suo Build log sono quelli che il README cita, e le opzioni dei due
#   target nel .cbp quelle che il README dice;
# - i programmi che ne escono fanno tutti i dialoghi dei test;
# - il Debug, in gdb, si ferma in QuozienteP con q uguale a &quoz;
# - il comando Build di Geany, letto dalla sua configurazione installata, e' quello
#   che il README cita, come lo cita espanso; quello con -Wextra che il README
#   propone compila main.cpp senza messaggi, e il suo programma fa i dialoghi; con il
#   comando di Geany "La procedura per valore" da' il solo avviso che il README dice.
# Uso: tools/controlla/ide.sh [--prova]   (da qualunque cartella; pacchetti codeblocks,
#      xvfb, xauth, geany, gdb). --prova: prima, un README e un .cbp sbagliati apposta.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
leggi_risposte || exit 1
cbp=${QUOZIENTE_CBP:-quoziente.cbp}
sezione="In un IDE del laboratorio"
if [[ ${1:-} == --prova ]]; then
    questo=tools/controlla/ide.sh
    rifiuta "una riga del Build log cambiata" "$readme" 's/^g++ -Wall -Wextra -O2  -c /g++ -Wall -Wextra -O2 -c /' \
        "il Build log di Code::Blocks non e' quello del README" "$questo"
    rifiuta "il comando di Geany cambiato" "$readme" 's/^g++ -Wall -o "main" "main.cpp"$/g++ -Wall -o main main.cpp/' \
        "Geany esegue" "$questo"
    # Il .cbp cambiato cambia il Build log; il README, la frase sulle opzioni dei target.
    rifiuta "il Release con -O0" "$cbp" 's/<Add option="-O2" \/>/<Add option="-O0" \/>/' \
        "il Build log di Code::Blocks non e' quello del README" "$questo"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "le opzioni del Debug nel README" "$readme" 's/\*Debug\* (`-g -O0`)/*Debug* (`-g`)/' \
        "il target Debug ha -g -O0" "$questo"
    # shellcheck disable=SC2016
    rifiuta "le opzioni del Release nel README" "$readme" 's/\*Release\* (`-O2`)/*Release* (`-O3`)/' \
        "il target Release ha -O2" "$questo"
    # shellcheck disable=SC2016
    rifiuta "il comando proposto per Geany senza -Wextra" "$readme" 's/^`g++ -Wall -Wextra -o "%e" "%f"`; poi/`g++ -Wall -o "%e" "%f"`; poi/' \
        "un comando con -Wextra" "$questo"
    # shellcheck disable=SC2016
    rifiuta "un altro avviso per la procedura per valore" "$readme" 's/ne dà uno solo, `-Wmaybe-uninitialized`/ne dà uno solo, `-Wuninitialized`/' \
        "solo -Wmaybe-uninitialized" "$questo"
fi
tmp=$(mktemp -d)
# xvfb-run passa il suo file di autorizzazione senza virgolette: la sua cartella
# temporanea non deve avere spazi, qualunque sia TMPDIR.
xvfb=$(TMPDIR=/tmp mktemp -d)
trap 'rm -rf "$tmp" "$xvfb"' EXIT
compila_test

# Code::Blocks in un HOME nuovo, con la configurazione preparata, in una copia del
# progetto: vi scrive bin/, obj/ e quoziente.layout. Un .cbp che manca lo farebbe aspettare.
export HOME=$tmp/home
mkdir -p "$HOME/.config/codeblocks"
cp tools/comune/codeblocks.conf "$HOME/.config/codeblocks/default.conf"
# Un Code::Blocks che non finisce e' un errore, mai un build fallito.
limite=120
codeblocks() { # cartella, target
    local stato=0
    [[ -f $1/quoziente.cbp ]] || { echo "ide: manca $1/quoziente.cbp" >&2; exit 1; }
    (cd "$1" && TMPDIR=$xvfb timeout "$limite" xvfb-run -a codeblocks --no-splash-screen --no-ipc --multiple-instance \
        --build --target="$2" quoziente.cbp > build.log 2>&1) || stato=$?
    if ((stato == 124)); then
        echo "ide: NO, Code::Blocks non ha finito il build di $2 in $limite s; il suo log:" >&2
        cat "$1/build.log" >&2
        exit 1
    fi
    return "$stato"
}
mkdir "$tmp/cbp" "$tmp/rotto"
cp main.cpp "$tmp/cbp"
cp "$cbp" "$tmp/cbp/quoziente.cbp"
: > "$tmp/comandi"
for target in Debug Release; do
    codeblocks "$tmp/cbp" "$target" || { cat "$tmp/cbp/build.log" >&2; exit 1; }
    # Un target sconosciuto darebbe solo un avviso: il programma deve esserci davvero.
    programma=$tmp/cbp/bin/$target/quoziente
    [[ -x $programma ]] || { echo "ide: Code::Blocks non ha fatto $programma" >&2; cat "$tmp/cbp/build.log" >&2; exit 1; }
    # La cartella diventa "…", come nel README, anche fra virgolette (con uno spazio nel
    # percorso); gli spazi in fondo alla riga non si vedono.
    cartella=$(printf '%s' "$tmp/cbp" | sed 's/[][\.*^$|]/\\&/g')
    grep '^g++ ' "$tmp/cbp/build.log" | sed -e "s|\"$cartella/\([^\"]*\)\"|…/\1|g" -e "s|$cartella|…|g" -e 's/ *$//' \
        >> "$tmp/comandi"
    prova_dialoghi "$programma" > "$tmp/esito" ||
        { echo "ide: NO, il programma del target $target non fa i dialoghi dei test:" >&2; cat "$tmp/esito" >&2; exit 1; }
    echo "ide: Code::Blocks, $target: il programma fa i dialoghi dei test"
done
tools/comune/blocco.sh "$sezione" text 1 "$readme" > "$tmp/citati"
diff "$tmp/citati" "$tmp/comandi" > "$tmp/diff" ||
    { echo "ide: NO, il Build log di Code::Blocks non e' quello del README (< README, > Build log):" >&2
      cat "$tmp/diff" >&2; exit 1; }
echo "ide: il Build log di Debug e Release e' quello del README"

# Le opzioni dei target, nel .cbp e nel README ("*Debug* (`-g -O0`) e *Release*
# (`-O2`), tutti e due con `-Wall -Wextra`").
testo=$(tools/comune/blocco.sh --testo "$sezione" "$readme" | tr '\n' ' ')
opzioni() { opzioni_cbp "$cbp" "$1"; }
for target in Debug Release; do
    [[ $testo == *"*$target* (\`$(opzioni "$target")\`)"* ]] ||
        { echo "ide: NO, il README non dice che il target $target ha $(opzioni "$target"), come nel .cbp" >&2; exit 1; }
done
[[ $testo == *"tutti e due con \`$(opzioni "")\`"* ]] ||
    { echo "ide: NO, il README non dice che i due target hanno $(opzioni ""), come nel .cbp" >&2; exit 1; }
echo "ide: il README dice le opzioni del .cbp: Debug $(opzioni Debug), Release $(opzioni Release), tutti e due $(opzioni "")"

# Una copia con un errore: Code::Blocks deve fallire con il compilatore.
sed 's|^    \*q = a / b;$|    *q = a / b|' main.cpp > "$tmp/rotto/main.cpp"
cp "$cbp" "$tmp/rotto/quoziente.cbp"
if codeblocks "$tmp/rotto" Debug; then
    echo "ide: Code::Blocks ha finito bene con un main.cpp che non si compila" >&2
    exit 1
fi
grep -m1 'error:' "$tmp/rotto/build.log"
echo "ide: con un main.cpp rotto Code::Blocks fallisce"

# Il Debug in gdb: fermo sulla riga di *q = a / b;, q e' l'indirizzo di quoz in main.
riga=$(grep -n '^    \*q = a / b;$' main.cpp | cut -d: -f1)
uscita=$(cd "$tmp/cbp" && printf '%s\n' "${risposte[@]}" | gdb -q -batch -ex "break main.cpp:$riga" -ex run \
    -ex 'frame function QuozienteP' -ex 'print q' -ex up -ex 'print &quoz' bin/Debug/quoziente 2>&1)
fermata=$(grep -c "^Breakpoint 1, QuozienteP (a=${risposte[0]}, b=${risposte[-1]}, q=0x" <<< "$uscita" || true)
mapfile -t indirizzi < <(sed -n 's/^\$[0-9]* = (float \*) \(0x[0-9a-f]*\)$/\1/p' <<< "$uscita")
if [[ $fermata != 1 || ${#indirizzi[@]} != 2 || ${indirizzi[0]} != "${indirizzi[1]}" ]]; then
    echo "ide: il Debug di Code::Blocks in gdb non mostra q == &quoz:" >&2
    echo "$uscita" >&2
    exit 1
fi
echo "ide: il Debug si ferma in QuozienteP, e q == &quoz == ${indirizzi[0]}"

# Geany: il comando Build per il C++ della sua configurazione, con %e e %f, e' il primo
# che il README cita; espanso per main.cpp e' il blocco che il README mostra.
build=$(sed -n 's/^FT_01_CM=//p' /usr/share/geany/filedefs/filetypes.cpp)
[[ -n $build ]] || { echo "ide: nella configurazione di Geany manca il comando Build" >&2; exit 1; }
# shellcheck disable=SC2016 # i backtick sono quelli del Markdown
mapfile -t comandi_geany < <(grep -o '`g++ [^`]*"%e" "%f"`' <<< "$testo" | tr -d '`')
espandi() { local c=${1//%e/main}; echo "${c//%f/main.cpp}"; }
[[ ${comandi_geany[0]:-} == "$build" ]] ||
    { echo "ide: NO, Geany ha il comando Build \"$build\", il README cita \"${comandi_geany[0]:-}\"" >&2; exit 1; }
[[ $(tools/comune/blocco.sh "$sezione" text 2 "$readme") == "$(espandi "$build")" ]] ||
    { echo "ide: NO, Geany esegue \"$(espandi "$build")\", il README mostra \"$(tools/comune/blocco.sh "$sezione" text 2 "$readme")\"" >&2
      exit 1; }
echo "ide: Geany, Build: $(espandi "$build"), come nel README"
# Il comando che il README propone, con -Wextra: nessun messaggio, e i dialoghi.
proposto=${comandi_geany[1]:-}
[[ $proposto == *-Wextra* ]] || { echo "ide: NO, il README non propone per Geany un comando con -Wextra" >&2; exit 1; }
mkdir "$tmp/geany"
cp main.cpp "$tmp/geany"
(cd "$tmp/geany" && bash -c "$(espandi "$proposto")") > "$tmp/messaggi" 2>&1
[[ ! -s $tmp/messaggi ]] || { echo "ide: NO, \"$proposto\" scrive:" >&2; cat "$tmp/messaggi" >&2; exit 1; }
prova_dialoghi "$tmp/geany/main" > "$tmp/esito" ||
    { echo "ide: NO, il programma di Geany non fa i dialoghi dei test:" >&2; cat "$tmp/esito" >&2; exit 1; }
echo "ide: Geany, con $(espandi "$proposto"): nessun messaggio, e il programma fa i dialoghi dei test"
# Con il solo -Wall di Geany, "La procedura per valore" da' l'unico avviso che il README nomina.
tools/comune/blocco.sh "La procedura per valore" diff 1 "$readme" > "$tmp/diff"
applica "$tmp/diff" main.cpp > "$tmp/geany/main.cpp"
(cd "$tmp/geany" && LC_ALL=C.UTF-8 bash -c "$(espandi "$build")") > "$tmp/messaggi" 2>&1
avvisi=$(grep -o '\[-W[a-z-]*\]' "$tmp/messaggi" | tr -d '[]' | tr '\n' ' ')
[[ $avvisi == "-Wmaybe-uninitialized " && $testo == *"ne dà uno solo, \`-Wmaybe-uninitialized\`"* ]] ||
    { echo "ide: NO, con \"$build\" \"La procedura per valore\" da' ${avvisi:-nessun avviso}, non solo -Wmaybe-uninitialized come dice il README" >&2
      exit 1; }
echo "ide: Geany, \"La procedura per valore\": solo -Wmaybe-uninitialized, come nel README"
