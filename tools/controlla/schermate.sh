#!/usr/bin/env bash
# Le schermate degli IDE (lezione/ide/*.png) sono quelle che tools/genera/schermate.sh
# fa ora: lo stesso percorso nelle stesse finestre. Cambiano da una corsa all'altra
# solo gli indirizzi, i tempi e poco altro: una schermata e' attuale se meno dell'1%
# dei suoi pixel e' diverso (compare di ImageMagick, con una tolleranza del 5% sul
# colore). Le schermate nuove restano in una cartella temporanea, indicata se una
# non e' attuale.
# Uso: tools/controlla/schermate.sh [--prova]   (da qualunque cartella; i pacchetti di
#      tools/genera/schermate.sh). --prova: prima, schermate guastate apposta, sopra e sotto
#      la soglia, e un percorso che scrive le risposte del Debug nell'editor.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
nuove=$(mktemp -d)
trap 'rm -rf "$nuove"' EXIT

# Stampa la frazione di pixel diversi fra due immagini, per mille.
per_mille() {
    local diversi w h
    diversi=$(compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 || true)
    read -r w h < <(identify -format '%w %h\n' "$1")
    [[ $diversi =~ ^[0-9]+$ ]] || { echo 1000; return; } # misure diverse: tutto diverso
    echo $((diversi * 1000 / (w * h)))
}
# Una schermata nuova e' attuale se meno di soglia per mille dei suoi pixel sono diversi.
soglia=10
attuale() { (($(per_mille "$1" "$2") < soglia)); }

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

tools/genera/schermate.sh "$nuove/ide"
errori=0
for vecchia in lezione/ide/*.png; do
    nuova=$nuove/ide/$(basename "$vecchia")
    [[ -f $nuova ]] || { echo "schermate: NO, $(basename "$vecchia") non e' piu' fatta" >&2; errori=1; continue; }
    n=$(per_mille "$vecchia" "$nuova")
    if ! attuale "$vecchia" "$nuova"; then
        cp "$nuova" "${TMPDIR:-/tmp}/schermata-nuova-$(basename "$vecchia")"
        echo "schermate: NO, $(basename "$vecchia") non e' attuale: $n per mille dei pixel diversi (la nuova:" \
            "${TMPDIR:-/tmp}/schermata-nuova-$(basename "$vecchia"))" >&2
        errori=1
    else
        echo "schermate: $(basename "$vecchia"): attuale ($n per mille dei pixel diversi)"
    fi
done
for nuova in "$nuove"/ide/*.png; do
    [[ -f lezione/ide/$(basename "$nuova") ]] ||
        { echo "schermate: NO, $(basename "$nuova") non e' nel progetto" >&2; errori=1; }
done
exit "$errori"
