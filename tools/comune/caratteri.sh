#!/usr/bin/env bash
# I caratteri di chi disegna figure, dispensa e schermate (rsvg-convert, gli IDE, il
# loro window manager): soltanto le famiglie DejaVu, con la configurazione di
# fontconfig del progetto, caratteri.conf. Cosi' una macchina con i caratteri di un
# desktop (fonts-noto-mono, fonts-liberation) fa gli stessi byte di una spoglia.
# Uso: source tools/comune/caratteri.sh    (esporta FONTCONFIG_FILE)
#      tools/comune/caratteri.sh COMANDO...  (esegue il comando con quei caratteri)
# Si ferma, con stato 1, se i DejaVu mancano (pacchetti fonts-dejavu-core, fonts-dejavu-extra).
FONTCONFIG_FILE=$(realpath "$(dirname "${BASH_SOURCE[0]}")/caratteri.conf")
export FONTCONFIG_FILE
# Cio' che si chiede, e il carattere che deve dare: quelli che figure e IDE usano.
for atteso in "monospace=DejaVu Sans Mono:Book" "sans-serif=DejaVu Sans:Book" "sans-serif:bold=DejaVu Sans:Bold" \
    "sans-serif:oblique=DejaVu Sans:Oblique"; do
    trovato=$(fc-match -f '%{family[0]}:%{style[0]}' "${atteso%%=*}" 2> /dev/null) || trovato=""
    if [[ $trovato != "${atteso#*=}" ]]; then
        echo "caratteri: per ${atteso%%=*} manca ${atteso#*=}, c'e' \"$trovato\" (pacchetti fonts-dejavu-core" \
            "e fonts-dejavu-extra)" >&2
        exit 1
    fi
done
unset atteso trovato
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    exec "$@"
fi
