#!/usr/bin/env bash
# Legge un documento Markdown come lo leggono la CI e gli strumenti, in un posto solo.
# Stampa un blocco di codice, senza le righe ```: l'n-esimo blocco (il primo, se n
# manca) della sezione con quel titolo, del linguaggio dato (di qualunque, se e'
# vuoto). La sezione va dal suo titolo al titolo seguente.
# Con --sottosezioni stampa invece i titoli delle sottosezioni dirette di una sezione;
# con --testo il testo della sezione, dal suo titolo (escluso) al titolo seguente; con
# --righe, al posto del blocco, i numeri della sua prima e della sua ultima riga (per chi
# lo riscrive: tools/genera/corsa.py).
# Esce con 1, e lo dice, se il blocco (o ogni sottosezione) manca.
# Uso: tools/comune/blocco.sh [--righe] TITOLO [LINGUAGGIO [N [FILE]]]   (FILE predefinito:
#      README.md; un percorso relativo parte dalla radice del progetto)
#      tools/comune/blocco.sh --sottosezioni TITOLO [FILE]
#      tools/comune/blocco.sh --testo TITOLO [FILE]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
if [[ $1 == --sottosezioni ]]; then
    titolo=$2 file=${3:-README.md}
    awk -v titolo="$titolo" '
        /^```/ { dentro = !dentro; next }
        dentro || !/^#+ / { next }
        {
            livello = index($0, " ") - 1; t = $0; sub(/^#+ /, "", t)
            if (qui && livello <= sezione) exit
            if (qui && livello == sezione + 1) { print t; trovato = 1 }
            if (!qui && t == titolo) { qui = 1; sezione = livello }
        }
        END { exit !trovato }
    ' "$file" || { echo "blocco: in $file la sezione \"$titolo\" non ha sottosezioni" >&2; exit 1; }
    exit 0
fi
if [[ $1 == --testo ]]; then
    titolo=$2 file=${3:-README.md}
    awk -v titolo="$titolo" '
        /^```/ { dentro = !dentro }
        !dentro && /^#+ / { t = $0; sub(/^#+ /, "", t); if (qui) exit; qui = t == titolo; trovato = trovato || qui; next }
        qui
        END { exit !trovato }
    ' "$file" || { echo "blocco: in $file manca la sezione \"$titolo\"" >&2; exit 1; }
    exit 0
fi
righe=0
if [[ $1 == --righe ]]; then
    righe=1
    shift
fi
titolo=$1 lingua=${2:-} n=${3:-1} file=${4:-README.md}
awk -v titolo="$titolo" -v lingua="$lingua" -v n="$n" -v righe="$righe" '
    /^```/ && !dentro {
        dentro = 1
        if (sezione && (lingua == "" || substr($0, 4) == lingua) && ++k == n)
            { stampa = 1; da = NR + 1 }
        next
    }
    /^```$/ && dentro { dentro = 0; if (stampa) { if (righe) print da, NR - 1; trovato = 1; exit } next }
    dentro { if (stampa && !righe) print; next }
    /^#+ / { t = $0; sub(/^#+ /, "", t); sezione = t == titolo }
    END { exit !trovato }
' "$file" || { echo "blocco: in $file manca il blocco $n${lingua:+ ($lingua)} della sezione \"$titolo\"" >&2; exit 1; }
