#!/usr/bin/env bash
# Le soluzioni degli esercizi della guida per chi insegna, come le scrive: ogni sottosezione di
# "Soluzioni degli esercizi" ha un main.cpp intero (blocco cpp) oppure una modifica
# del main.cpp del progetto (blocco diff, come in "Prova a sbagliare"). Si compila
# con la riga del README per il solo main.cpp, senza nessun messaggio del
# compilatore, e il comando del blocco console deve dare proprio l'output scritto.
# Uso: tools/esercizi.sh   (dalla radice del progetto)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
sezione="Soluzioni degli esercizi"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mapfile -t soluzioni < <(tools/comune/blocco.sh --sottosezioni "$sezione" "$guida")
((${#soluzioni[@]})) || { echo "esercizi: in $guida la sezione \"$sezione\" non ha soluzioni" >&2; exit 1; }
errori=0
for titolo in "${soluzioni[@]}"; do
    cartella="$tmp/soluzione"
    rm -rf "$cartella" && mkdir "$cartella"
    if ! tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$cartella/main.cpp" 2> /dev/null; then
        tools/comune/blocco.sh "$titolo" diff 1 "$guida" > "$tmp/diff"
        applica "$tmp/diff" main.cpp > "$cartella/main.cpp"
    fi
    if ! (cd "$cartella" && bash -c "$compila_solo_main") > "$tmp/messaggi" 2>&1 || [[ -s $tmp/messaggi ]]; then
        echo "esercizi: NO, \"$titolo\" non si compila senza messaggi:" >&2
        cat "$tmp/messaggi" >&2
        errori=$((errori + 1))
        continue
    fi
    if prova_console "$titolo" "$cartella" "$guida"; then
        echo "esercizi: $titolo: \"$comando_console\" come nella guida"
    else
        echo "esercizi: NO, \"$titolo\": nessun blocco console, o \"$comando_console\" scrive altro (- atteso, + scritto):" >&2
        diff <(printf '%s' "$atteso_console") <(printf '%s' "$uscita_console") >&2
        errori=$((errori + 1))
    fi
done
((errori == 0)) || exit 1
echo "esercizi: ${#soluzioni[@]} soluzioni compilate e provate come le scrive la guida"
