#!/usr/bin/env bash
# Le soluzioni degli esercizi della guida per chi insegna, come le scrive: ogni sottosezione di
# "Soluzioni degli esercizi" ha il file intero dell'esercizio (blocco cpp), oppure una modifica
# del main.cpp del progetto (blocco diff, come in "Prova a sbagliare"). Il file
# dell'esercizio N e' quello della cartella esercizi/N-*, e si compila con la riga del
# README per gli esercizi; il main.cpp con la riga per il solo main.cpp. Nessun messaggio
# del compilatore, e il comando del blocco console deve dare proprio l'output scritto.
# L'enunciato di ogni esercizio, nel README, cita solo dichiarazioni e output che la
# soluzione ha davvero, e ogni risultato che l'enunciato o la soluzione scrivono nella
# prosa (quoziente e resto, anche dei negativi, area e perimetro, l'ordine) e' quello
# che la soluzione stampa con quell'input; le domande del dividendo e del divisore degli
# esercizi e delle soluzioni sono quelle di main.cpp.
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
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "una soluzione senza blocco console" "$guida" '/^```console$/{N;/\n\$ \.\/scambia$/{:a;N;/\n```$/!ba;d}}' \
        "\"2. \`Scambia\`\": manca il blocco console" "$questo"
    # shellcheck disable=SC2016
    rifiuta "il titolo di una soluzione senza il punto" "$guida" 's/^### 2\. `Scambia`$/### 2 `Scambia`/' \
        "comincia con il numero dell'esercizio e il punto" "$questo"
    rifiuta "una soluzione che non si compila" "$guida" 's/^    \*r = a % b;$/    *r = a % b/' "non si compila" "$questo"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "l'enunciato cambiato" "$readme" 's/`17 diviso 5: quoziente 3, resto 2`/`17 diviso 5: quoziente 3, resto 1`/' \
        "l'enunciato" "$questo"
    # shellcheck disable=SC2016
    rifiuta "un enunciato senza il suo numero" "$readme" 's/^1\. \*\*`QuozienteResto`/1) **`QuozienteResto`/' \
        "manca l'enunciato" "$questo"
    rifiuta "la domanda del divisore cambiata in una soluzione" "$guida" 's/printf("Inserisci il DIVISORE (non nullo): ")/printf("Inserisci il DIVISORE (diverso da zero): ")/' \
        "non e' una di main.cpp" "$questo"
    rifiuta "il resto di un negativo cambiato nell'enunciato" "$readme" 's/con 17 e -5 il C++ dà quoziente -3 e resto 2,/con 17 e -5 il C++ dà quoziente -3 e resto -2,/' \
        "il testo dice \"17 e -5 il C++ dà quoziente -3 e resto -2\"" "$questo"
    rifiuta "il segno di un resto cambiato nella soluzione" "$guida" 's/17 e -5 danno -3 e 2,/17 e -5 danno -3 e -2,/' \
        "il testo dice \"17 e -5 danno -3 e -2\"" "$questo"
    rifiuta "l'area cambiata nell'enunciato" "$readme" 's/^   13\.50, e due volte il perimetro, 15\.00\.$/   13.40, e due volte il perimetro, 15.00./' \
        "l'area, 13.40" "$questo"
    rifiuta "l'input di un esempio cambiato" "$readme" 's/ Con 17 e 5 il programma$/ Con 17 e 6 il programma/' \
        "ma con 17 6 la soluzione stampa" "$questo"
    exit 0
fi
mapfile -t soluzioni < <(tools/comune/blocco.sh --sottosezioni "$sezione" "$guida")
((${#soluzioni[@]})) || { echo "esercizi: in $guida la sezione \"$sezione\" non ha soluzioni" >&2; exit 1; }
# I risultati scritti nella prosa di un testo (un esercizio del README, la sua soluzione
# nella guida), uno per riga: la frase, l'input (numeri separati da spazi) e cio' che
# l'output della soluzione deve contenere, come espressione di grep -P.
# - "con 17 e 5 il programma stampa `17 diviso 5: ...`", "Con 3 1 2 il programma stampa `...`";
# - "con 17 e -5 il C++ da' quoziente -3 e resto 2", "17 e -5 danno -3 e 2";
# - "Con base 3 e altezza 4.5 il programma stampa due volte l'area, 13.50, e due volte il
#   perimetro, 15.00": due righe dell'area con 13.50 e due del perimetro con 15.00.
risultati_detti() { # testo
    local n='-?[0-9]+(?:\.[0-9]+)?' frase
    while IFS= read -r frase; do
        [[ $frase =~ ^[Cc]on\ (.*)\ il\ programma\ stampa\ \`(.*)\`$ ]] &&
            printf '%s\t%s\t%s\n' "$frase" "${BASH_REMATCH[1]// e / }" "\\Q${BASH_REMATCH[2]}\\E"
    done < <(grep -oP "[Cc]on $n(?:(?: e | )$n)* il programma stampa \`[^\`]+\`" <<< "$1")
    while IFS= read -r frase; do
        [[ $frase =~ (-?[0-9]+)\ e\ (-?[0-9]+)\ .*\ (-?[0-9]+)\ e\ (resto\ )?(-?[0-9]+)$ ]] &&
            printf '%s\t%s\t%s\n' "$frase" "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" \
                "quoziente ${BASH_REMATCH[3]}\\b.*resto ${BASH_REMATCH[5]}(?![0-9.])"
    done < <(grep -oP -e "$n e $n (?:il C\+\+ dà quoziente|quoziente|danno) $n e (?:resto )?$n" <<< "$1")
    while IFS= read -r frase; do
        [[ $frase =~ base\ ([0-9.]+)\ e\ altezza\ ([0-9.]+)\ .*l\'area,\ ([0-9.]+),.*perimetro,\ ([0-9.]+)$ ]] &&
            printf '%s\t%s\t%s\n' "$frase" "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" \
                "(?s)(?:.*(?i:area)[^\\n]*: ${BASH_REMATCH[3]//./\\.}\\n){2}" \
                && printf '%s\t%s\t%s\n' "$frase" "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" \
                "(?s)(?:.*(?i:perimetro)[^\\n]*: ${BASH_REMATCH[4]//./\\.}\\n){2}"
    done < <(grep -oP "[Cc]on base $n e altezza $n il programma stampa due volte l'area, $n, e due volte il perimetro, $n(?=\.)" <<< "$1")
}
errori=0
risultati=0
for titolo in "${soluzioni[@]}"; do
    # Senza "N. " il titolo non trova la cartella dell'esercizio, e si proverebbe come main.cpp.
    if [[ ! $titolo =~ ^[0-9]+\.\  ]]; then
        echo "esercizi: NO, \"$titolo\": il titolo di una soluzione comincia con il numero dell'esercizio e il punto" >&2
        errori=$((errori + 1))
        continue
    fi
    cartella="$tmp/soluzione"
    rm -rf "$cartella" && mkdir "$cartella"
    compila=$compila_solo_main file=main.cpp
    f=$(file_da_completare "${titolo%%.*}")
    if [[ -n $f ]]; then
        file=${f##*/}
        riga_esercizio "${file%.cpp}" > /dev/null
        compila=$compila_esercizio
    fi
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
    stato_console=0
    confronta_console "$titolo" "$cartella" "$guida" || stato_console=$?
    if ((stato_console == 0)); then
        echo "esercizi: $titolo: \"$comando_console\" come nella guida"
        # L'enunciato nel README: le dichiarazioni che cita sono nella soluzione (il
        # codice o il testo), e
        # l'output che cita (un testo con uno spazio e una cifra) e' in cio' che stampa.
        # Della voce dell'esercizio conta la prosa: i blocchi (i messaggi di uno
        # sbaglio, che sbagli.sh controlla) no.
        soluzione=$(tools/comune/blocco.sh --testo "$titolo" "$guida")
        enunciato=$(tools/comune/blocco.sh --testo Esercizi "$readme" |
            awk -v n="${titolo%%.*}" '/^ *```/ { blocco = !blocco; next } blocco { next }
                $0 ~ "^" n "\\. " { qui = 1 } /^[0-9]+\. / && $0 !~ "^" n "\\. " { qui = 0 } qui' |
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
        # I risultati che l'enunciato e la soluzione scrivono nella prosa, ciascuno
        # ricalcolato dal programma della soluzione con il suo input.
        prosa=$(tools/comune/blocco.sh --testo "$titolo" "$guida" | awk '/^```/ { b = !b; next } !b' | tr '\n' ' ' | tr -s ' ')
        programma=${compila#*-o }
        programma=./${programma%% *}
        while IFS=$'\t' read -r detto ingresso atteso; do
            [[ -n $detto ]] || continue
            read -r -a numeri <<< "$ingresso"
            uscita=$(cd "$cartella" && { printf '%s\n' "${numeri[@]}" | "$programma" 2>&1; true; })
            if ! grep -zqP -- "$atteso" <<< "$uscita"; then
                echo "esercizi: NO, \"$titolo\": il testo dice \"$detto\", ma con $ingresso la soluzione stampa:"$'\n'"$uscita" >&2
                errori=$((errori + 1))
            fi
            risultati=$((risultati + 1))
        done < <(risultati_detti "$enunciato $prosa")
    elif ((stato_console == 2)); then
        # Senza blocco, $comando_console e' ancora quello della soluzione di prima.
        echo "esercizi: NO, \"$titolo\": manca il blocco console della soluzione" >&2
        errori=$((errori + 1))
    else
        echo "esercizi: NO, \"$titolo\": \"$comando_console\" scrive altro (- atteso, + scritto):" >&2
        diff <(printf '%s' "$atteso_console") <(printf '%s' "$uscita_console") >&2 || true
        errori=$((errori + 1))
    fi
done
# Le domande del dividendo e del divisore, fra virgolette nei file degli esercizi (anche
# nei commenti) e nelle soluzioni della guida, sono quelle di main.cpp.
domande=$(grep -ohE '"Inserisci il (DIVIDENDO|DIVISORE)[^"]*"' main.cpp | sort -u)
while IFS= read -r d; do
    grep -qxF -- "$d" <<< "$domande" ||
        { echo "esercizi: NO, la domanda $d non e' una di main.cpp: $(tr '\n' ' ' <<< "$domande")" >&2; errori=$((errori + 1)); }
done < <(grep -ohE '"Inserisci il (DIVIDENDO|DIVISORE)[^"]*"' esercizi/*/*.cpp "$guida" | sort -u)
((errori == 0)) || exit 1
echo "esercizi: ${#soluzioni[@]} soluzioni compilate e provate come le scrive la guida, e i $risultati risultati della prosa ricalcolati"
