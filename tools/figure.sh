#!/usr/bin/env bash
# Disegna ogni figura SVG del progetto in PNG, larga 380 pixel come su un telefono e
# 700 come su uno schermo, e in PDF per stamparla (rsvg-convert, pacchetto
# librsvg2-bin); controlla che il codice che mostra (i testi class="codice") sia
# ancora in main.cpp.
# Uso: tools/figure.sh [cartella]   (dalla radice del progetto; predefinita build-figure)
set -euo pipefail
cartella=${1:-build-figure}
mkdir -p "$cartella"

git ls-files '*.svg' | while IFS= read -r svg; do
    nome="$cartella/$(basename "${svg%.svg}")"
    rsvg-convert -w 380 -o "$nome-380.png" "$svg"
    rsvg-convert -w 700 -o "$nome-700.png" "$svg"
    rsvg-convert -f pdf -o "$nome.pdf" "$svg"
    grep -o 'class="codice"[^>]*>[^<]*' "$svg" | sed 's/.*>//; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' |
        while IFS= read -r codice; do
            grep -qF -- "$codice" main.cpp || { echo "$svg: \"$codice\" non c'e' in main.cpp" >&2; exit 1; }
        done
    echo "$svg -> $nome-380.png, $nome-700.png, $nome.pdf"
done
