#!/usr/bin/env bash
# Le schermate degli IDE (lezione/ide/*.png) sono quelle che tools/genera/schermate.sh
# fa ora: lo stesso percorso nelle stesse finestre. Cambiano da una corsa all'altra
# solo gli indirizzi, i tempi e poco altro: una schermata e' attuale se meno dell'1%
# dei suoi pixel e' diverso (compare di ImageMagick, con una tolleranza del 5% sul
# colore); una attuale, rifatta, resta il file di prima. Le schermate nuove restano in
# una cartella temporanea, indicata se una non e' attuale.
# Uso: tools/controlla/schermate.sh [--prova]   (da qualunque cartella; i pacchetti di
#      tools/genera/schermate.sh). --prova: prima, schermate guastate apposta, sopra e sotto
#      la soglia, e un percorso che scrive le risposte del Debug nell'editor.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
nuove=$(mktemp -d)
trap 'rm -rf "$nuove"' EXIT

source tools/comune/pixel.sh
soglia=$SOGLIA_PER_MILLE

if [[ ${1:-} == --prova ]]; then
    # La schermata con un rettangolo nero sulle prime righe: su un quinto
    # dell'altezza, o sull'1,2%, non e' attuale; sullo 0,7%, sotto l'1%, si'.
    prova=lezione/ide/codeblocks-debug.png
    read -r w h < <(identify -format '%w %h\n' "$prova")
    for caso in "un quinto:$((h / 5)):rifiutata" "l'1,2% delle righe:$((h * 12 / 1000)):rifiutata" \
        "lo 0,7% delle righe:$((h * 7 / 1000)):accettata"; do
        IFS=: read -r nome righe atteso <<< "$caso"
        convert "$prova" -fill black -draw "rectangle 0,0 $((w - 1)),$((righe - 1))" "$nuove/guasta.png"
        esito=accettata
        attuale "$prova" "$nuove/guasta.png" || esito=rifiutata
        n=$(per_mille "$prova" "$nuove/guasta.png")
        [[ $esito == "$atteso" ]] ||
            { echo "schermate: NO, prova \"$nome\": $esito ($n per mille diversi, soglia $soglia)" >&2; exit 1; }
        echo "schermate: prova \"$nome\": $esito ($n per mille diversi)"
    done
    # Le risposte del Debug scritte nella finestra di Code::Blocks invece che nella
    # Program Console: lo strumento deve fermarsi perche' main.cpp e' cambiato.
    if TMPDIR=$nuove SCHERMATE_PROVA=editor tools/genera/schermate.sh "$nuove/prova" 2> "$nuove/prova.err" > /dev/null; then
        echo "schermate: NO, prova: le risposte nell'editor non fermano tools/genera/schermate.sh" >&2
        exit 1
    fi
    if ! grep -q "finito nell'editor di Code::Blocks" "$nuove/prova.err"; then
        echo "schermate: NO, prova: le risposte nell'editor fermano lo strumento per un'altra ragione:" >&2
        cat "$nuove/prova.err" >&2
        exit 1
    fi
    echo "schermate: prova, le risposte nell'editor: rifiutate ($(head -1 "$nuove/prova.err"))"
fi

# Le nuove si fanno sopra una copia delle vecchie: una che a chi guarda non cambia
# deve restare identica, byte per byte.
cp -r lezione/ide "$nuove/ide"
tools/genera/schermate.sh "$nuove/ide" | tee "$nuove/fatte"
errori=0
for vecchia in lezione/ide/*.png; do
    nome=$(basename "$vecchia")
    nuova=$nuove/ide/$nome
    grep -q "^schermate: $nome: " "$nuove/fatte" || { echo "schermate: NO, $nome non e' piu' fatta" >&2; errori=1; continue; }
    n=$(per_mille "$vecchia" "$nuova")
    if ! attuale "$vecchia" "$nuova"; then
        cp "$nuova" "${TMPDIR:-/tmp}/schermata-nuova-$nome"
        echo "schermate: NO, $nome non e' attuale: $n per mille dei pixel diversi (la nuova:" \
            "${TMPDIR:-/tmp}/schermata-nuova-$nome)" >&2
        errori=1
    elif ! cmp -s "$vecchia" "$nuova"; then
        echo "schermate: NO, $nome e' stata riscritta, ma a chi la guarda non cambia ($n per mille dei pixel diversi)" >&2
        errori=1
    else
        echo "schermate: $nome: attuale ($n per mille dei pixel diversi), lasciata com'era"
    fi
done
for nuova in "$nuove"/ide/*.png; do
    [[ -f lezione/ide/$(basename "$nuova") ]] ||
        { echo "schermate: NO, $(basename "$nuova") non e' nel progetto" >&2; errori=1; }
done
exit "$errori"
