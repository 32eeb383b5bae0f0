#!/usr/bin/env bash
# Le soluzioni degli esercizi della guida per chi insegna, come le scrive: ogni sottosezione di
# "Soluzioni degli esercizi" ha il file intero dell'esercizio (blocco cpp), oppure una modifica
# del main.cpp del progetto (blocco diff, come in "Prova a sbagliare"). Il file
# dell'esercizio N e' quello della cartella esercizi/N-*, e si compila con la riga del
# README per gli esercizi; il main.cpp con la riga per il solo main.cpp. Nessun messaggio
# del compilatore, e il comando del blocco console deve dare proprio l'output scritto.
# L'enunciato di ogni esercizio, nel README, cita solo dichiarazioni e output che la
# soluzione ha davvero.
# Uso: tools/controlla/esercizi.sh [--prova]   (da qualunque cartella)
#      --prova: poi, copie della guida e del README sbagliate apposta che deve rifiutare.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
leggi_riga_solo_main || exit 1
sezione="Soluzioni degli esercizi"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if [[ ${1:-} == --prova ]]; then
    questo=tools/controlla/esercizi.sh
    # Prima il controllo vero: un fatto sbagliato dei libri si dice con il suo nome,
    # non con un guasto che non trova piu' il testo da guastare.
    "$questo"
    rifiuta "l'output di una soluzione cambiato" "$guida" 's/17 diviso -5: quoziente -3, resto 2/17 diviso -5: quoziente -3, resto -2/' \
        "scrive altro" "$questo"
    rifiuta "una soluzione che non si compila" "$guida" 's/^    \*r = a % b;$/    *r = a % b/' "non si compila" "$questo"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "l'enunciato cambiato" "$readme" 's/`17 diviso 5: quoziente 3, resto 2`/`17 diviso 5: quoziente 3, resto 1`/' \
        "l'enunciato" "$questo"
    # shellcheck disable=SC2016
    rifiuta "un enunciato senza il suo numero" "$readme" 's/^1\. \*\*`QuozienteResto`/1) **`QuozienteResto`/' \
        "manca l'enunciato" "$questo"
    exit 0
fi
mapfile -t soluzioni < <(tools/comune/blocco.sh --sottosezioni "$sezione" "$guida")
((${#soluzioni[@]})) || { echo "esercizi: in $guida la sezione \"$sezione\" non ha soluzioni" >&2; exit 1; }
errori=0
for titolo in "${soluzioni[@]}"; do
    cartella="$tmp/soluzione"
    rm -rf "$cartella" && mkdir "$cartella"
    compila=$compila_solo_main file=main.cpp
    for f in esercizi/"${titolo%%.*}"-*/*.cpp; do
        [[ -f $f && ${f##*/} != verifica.cpp ]] || continue
        file=${f##*/}
        riga_esercizio "${file%.cpp}" > /dev/null
        compila=$compila_esercizio
    done
    if ! tools/comune/blocco.sh "$titolo" cpp 1 "$guida" > "$cartella/$file" 2> /dev/null; then
        tools/comune/blocco.sh "$titolo" diff 1 "$guida" > "$tmp/diff"
        applica "$tmp/diff" main.cpp > "$cartella/main.cpp"
        compila=$compila_solo_main
    fi
    if ! (cd "$cartella" && bash -c "$compila") > "$tmp/messaggi" 2>&1 || [[ -s $tmp/messaggi ]]; then
        echo "esercizi: NO, \"$titolo\" non si compila senza messaggi:" >&2
        cat "$tmp/messaggi" >&2
        errori=$((errori + 1))
        continue
    fi
    if prova_console "$titolo" "$cartella" "$guida"; then
        echo "esercizi: $titolo: \"$comando_console\" come nella guida"
        # L'enunciato nel README: le dichiarazioni che cita sono nella soluzione (il
        # codice o il testo), e
        # l'output che cita (un testo con uno spazio e una cifra) e' in cio' che stampa.
        soluzione=$(tools/comune/blocco.sh --testo "$titolo" "$guida")
        enunciato=$(tools/comune/blocco.sh --testo Esercizi "$readme" |
            awk -v n="${titolo%%.*}" '$0 ~ "^" n "\\. " { qui = 1 } /^[0-9]+\. / && $0 !~ "^" n "\\. " { qui = 0 } qui' |
            tr '\n' ' ' | tr -s ' ')
        [[ -n $enunciato ]] || { echo "esercizi: NO, nel README manca l'enunciato di \"$titolo\"" >&2; errori=$((errori + 1)); }
        # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
        while IFS= read -r citato; do
            if [[ $citato =~ ^(void|float|int)\  ]]; then
                grep -qF -- "$citato" <<< "$soluzione" && continue
            elif [[ $citato == *" "* && $citato =~ [0-9] ]]; then
                [[ $uscita_console == *"$citato"* ]] && continue
            else
                continue
            fi
            echo "esercizi: NO, l'enunciato di \"$titolo\" cita \"$citato\", che la soluzione non ha" >&2
            errori=$((errori + 1))
        done < <(grep -o '`[^`]*`' <<< "$enunciato" | tr -d '`')
    else
        echo "esercizi: NO, \"$titolo\": nessun blocco console, o \"$comando_console\" scrive altro (- atteso, + scritto):" >&2
        diff <(printf '%s' "$atteso_console") <(printf '%s' "$uscita_console") >&2
        errori=$((errori + 1))
    fi
done
((errori == 0)) || exit 1
echo "esercizi: ${#soluzioni[@]} soluzioni compilate e provate come le scrive la guida"
