#!/usr/bin/env bash
# Le figure: tools/genera/figure.py le fa da un disegno solo, e quelle committate devono
# essere le sue. memoria.svg si disegna in PNG, larga 380 pixel come su un telefono e
# 700 come su uno schermo; dispensa.svg in PDF, un foglio A4 da stampare
# (rsvg-convert, pacchetto librsvg2-bin; pdfinfo, poppler-utils). Nessun testo sotto
# le 16 unita': 12 pixel su un telefono, 9 punti sul foglio. Il codice che mostrano
# (i testi class="codice") deve essere ancora in main.cpp.
# Uso: tools/figure.sh [cartella]   (dalla radice del progetto; predefinita build-figure)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cartella=${1:-build-figure}
mkdir -p "$cartella"

python3 tools/genera/figure.py "$cartella"
for svg in lezione/memoria.svg lezione/dispensa.svg; do
    cmp -s "$svg" "$cartella/$(basename "$svg")" ||
        { echo "figure: $svg non e' quella di tools/genera/figure.py: rifalla con python3 tools/genera/figure.py" >&2; exit 1; }
    piccolo=$(grep -o 'font-size="[0-9.]*"' "$svg" | tr -dc '0-9.\n' | sort -g | head -1)
    awk -v p="$piccolo" 'BEGIN { exit !(p >= 16) }' || { echo "figure: in $svg c'e' testo di $piccolo unita'" >&2; exit 1; }
    grep -o 'class="codice"[^>]*>[^<]*' "$svg" | sed 's/.*>//; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' |
        while IFS= read -r codice; do
            grep -qF -- "$codice" main.cpp || { echo "$svg: \"$codice\" non c'e' in main.cpp" >&2; exit 1; }
        done
done

rsvg-convert -w 380 -o "$cartella/memoria-380.png" lezione/memoria.svg
rsvg-convert -w 700 -o "$cartella/memoria-700.png" lezione/memoria.svg
rsvg-convert -f pdf -o "$cartella/dispensa.pdf" lezione/dispensa.svg
# Un foglio solo, A4: 595 x 842 punti.
pagine=$(pdfinfo "$cartella/dispensa.pdf" | sed -n 's/^Pages: *//p')
formato=$(pdfinfo "$cartella/dispensa.pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
[[ $pagine == 1 ]] && awk -v f="$formato" 'BEGIN { split(f, d, " "); exit !(int(d[1] + 0.5) == 595 && int(d[2] + 0.5) == 842) }' ||
    { echo "figure: dispensa.pdf ha $pagine pagine di $formato punti, non un foglio A4" >&2; exit 1; }
echo "figure: $cartella/memoria-380.png, memoria-700.png; dispensa.pdf, un foglio A4 ($formato punti)"
