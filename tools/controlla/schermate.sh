#!/usr/bin/env bash
# Le schermate degli IDE (lezione/ide/*.png) sono quelle che tools/genera/schermate.sh
# fa ora: lo stesso percorso nelle stesse finestre. Cambiano da una corsa all'altra
# solo gli indirizzi, i tempi e poco altro: una schermata e' attuale se meno dell'1%
# dei suoi pixel e' diverso (compare di ImageMagick, con una tolleranza del 5% sul
# colore). Le schermate nuove restano in una cartella temporanea, indicata se una
# non e' attuale.
# Uso: tools/controlla/schermate.sh [--prova]   (da qualunque cartella; i pacchetti di
#      tools/genera/schermate.sh). --prova: prima, una schermata guastata apposta e un
#      percorso che scrive le risposte del Debug nell'editor.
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

if [[ ${1:-} == --prova ]]; then
    # Una schermata con un rettangolo sopra un quinto dell'immagine: non e' attuale.
    convert lezione/ide/codeblocks-debug.png -fill black -draw 'rectangle 0,0 600,400' "$nuove/guasta.png"
    n=$(per_mille lezione/ide/codeblocks-debug.png "$nuove/guasta.png")
    if ((n < 10)); then
        echo "schermate: NO, prova: una schermata guastata apposta risulta attuale ($n per mille)" >&2
        exit 1
    fi
    echo "schermate: prova, una schermata guastata apposta: rifiutata ($n per mille diversi)"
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
    if ((n >= 10)); then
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
