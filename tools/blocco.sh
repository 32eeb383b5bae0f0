#!/usr/bin/env bash
# Stampa un blocco di codice di un documento Markdown, senza le righe ```: l'n-esimo
# blocco (il primo, se n manca) della sezione con quel titolo, del linguaggio dato
# (di qualunque, se e' vuoto). La sezione va dal suo titolo al titolo seguente.
# Esce con 1, e lo dice, se il blocco non c'e'.
# Uso: tools/blocco.sh TITOLO [LINGUAGGIO [N [FILE]]]   (FILE predefinito: README.md)
set -euo pipefail
titolo=$1 lingua=${2:-} n=${3:-1} file=${4:-README.md}
awk -v titolo="$titolo" -v lingua="$lingua" -v n="$n" '
    /^```/ && !dentro {
        dentro = 1
        if (sezione && (lingua == "" || substr($0, 4) == lingua) && ++k == n)
            stampa = 1
        next
    }
    /^```$/ && dentro { dentro = 0; if (stampa) { trovato = 1; exit } next }
    dentro { if (stampa) print; next }
    /^#+ / { t = $0; sub(/^#+ /, "", t); sezione = t == titolo }
    END { exit !trovato }
' "$file" || { echo "blocco: in $file manca il blocco $n${lingua:+ ($lingua)} della sezione \"$titolo\"" >&2; exit 1; }
