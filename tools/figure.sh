#!/usr/bin/env bash
# Disegna in PNG ogni figura SVG del progetto (rsvg-convert, pacchetto librsvg2-bin)
# e controlla che il codice che mostra (i testi class="codice") sia ancora in main.cpp.
# Uso: tools/figure.sh [cartella]   (dalla radice del progetto; predefinita build-figure)
set -euo pipefail
cartella=${1:-build-figure}
mkdir -p "$cartella"

git ls-files '*.svg' | while IFS= read -r svg; do
    png="$cartella/$(basename "${svg%.svg}").png"
    rsvg-convert -o "$png" "$svg"
    grep -o 'class="codice"[^>]*>[^<]*' "$svg" | sed 's/.*>//; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' |
        while IFS= read -r codice; do
            grep -qF -- "$codice" main.cpp || { echo "$svg: \"$codice\" non c'e' in main.cpp" >&2; exit 1; }
        done
    echo "$svg -> $png"
done
