#!/usr/bin/env bash
# Esegue le prove della sezione "Prova a sbagliare" del README proprio come le scrive:
# per ogni sottosezione applica il blocco diff a una copia di main.cpp, la compila con
# la riga del README (g++ -Wall -Wextra ...) e con la stessa riga per clang++, e
# controlla che ogni riga citata nel primo blocco text (GCC) e nel secondo (Clang) sia,
# nello stesso ordine, una riga intera di ciò che il compilatore scrive (senza file,
# riga e colonna), che
# ogni errore e avviso sia citato, che gli errori fermino la compilazione e gli avvisi
# no, e che una prova senza citazioni non dia nessun messaggio. Una nota si puo' non
# citare, tranne quelle che la prosa promette (citata fra virgolette, o "la nota di
# Clang"). Un blocco console si esegue, e il suo output deve essere proprio quello
# scritto; ogni domanda ha il suo, nella guida, sotto lo stesso titolo. Gli esiti
# indefiniti il README li racconta, e qui non si controllano.
# Uso: tools/controlla/sbagli.sh [--prova]   (da qualunque cartella; pacchetti g++, clang)
#      --prova: poi, copie del README e della guida sbagliate apposta che deve rifiutare.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
leggi_riga_solo_main || exit 1
sezione="Prova a sbagliare"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# I messaggi citati sono quelli di GCC 12 e di Clang 14 (CONTRIBUTING.md, "I compilatori").
for versione in "g++ 12" "clang++ 14"; do
    [[ $(${versione% *} -dumpversion) == "${versione#* }"* ]] ||
        { echo "sbagli: il README cita $versione, qui c'e' $(${versione% *} -dumpversion)" >&2; exit 1; }
done
if [[ ${1:-} == --prova ]]; then
    # Una citazione cambiata, due avvisi scambiati, un avviso non citato, l'output di
    # una domanda cambiato: casi che il controllo deve rifiutare.
    questo=tools/controlla/sbagli.sh
    # Prima il controllo vero: un fatto sbagliato dei libri si dice con il suo nome,
    # non con un guasto che non trova piu' il testo da guastare.
    "$questo"
    rifiuta "una riga di GCC cambiata" "$readme" 's/^\(warning: unused variable .*\) \[-Wunused-variable\]$/\1/' \
        "non scrive la riga" "$questo"
    rifiuta "due avvisi di GCC scambiati" "$readme" '/^warning: parameter .* set but not used/{N;s/\(.*\)\n\(.*\)/\2\n\1/}' \
        "nell'ordine" "$questo"
    rifiuta "un avviso non citato" "$readme" '/^warning: no return statement in function returning non-void/d' \
        "non e' citata" "$questo"
    rifiuta "l'output di una domanda cambiato" "$guida" 's/x vale 10.00/x vale 0.00/' "scrive altro" "$questo"
    # Un errore citato come avviso; un avviso citato come errore; una prova che da'
    # avvisi senza le sue citazioni.
    rifiuta "un errore citato come avviso" "$readme" 's/^error: \(cannot convert .float. to .float\*. in assignment\)$/warning: \1/' \
        "si e' fermato" "$questo"
    rifiuta "un avviso citato come errore" "$readme" 's/^warning: \(parameter .q. set but not used\)/error: \1/' \
        "doveva fermarsi con un errore" "$questo"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "una prova con avvisi senza citazioni" "$readme" '/^### La procedura per valore$/,/^### /{/^```text$/,/^```$/d}' \
        "doveva compilare senza messaggi" "$questo"
    rifiuta "una nota promessa tolta" "$readme" "/^note: ‘quoz’ was declared here$/d" "la nota promessa" "$questo"
    rifiuta "un pezzo di GCC citato nella prosa cambiato" "$readme" "s/\*did you mean ‘QuozienteF’?\*/*did you mean ‘QuozienteR’?*/" \
        "la prosa cita" "$questo"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "la posizione di un messaggio cambiata" "$readme" 's/`main\.cpp:\([0-9]*\):[0-9]*: `/`main.cpp:\1:999: `/' \
        "che nessuna prova scrive" "$questo"
    rifiuta "il titolo di una domanda cambiato nella guida" "$guida" 's/^### Domanda: la funzione ha bisogno .*/### Domanda: serve la q?/' \
        "non ha la risposta" "$questo"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "la risposta di una domanda tolta" "$guida" '0,/^```console$/s//```text/' "non ha la risposta" "$questo"
    exit 0
fi
mapfile -t prove < <(tools/comune/blocco.sh --sottosezioni "$sezione" "$readme")
((${#prove[@]})) || { echo "sbagli: nel README la sezione \"$sezione\" non ha prove" >&2; exit 1; }

# Le note promesse: quelle che i libri citano fra virgolette o fra backtick, e quelle
# di un compilatore quando la prosa della prova parla della "nota di" quel compilatore.
prosa=$(cat "$readme" "$guida" | tr '\n' ' ' | tr -s ' ')
promessa() { # riga della nota, titolo della prova, compilatore
    local testo=${1#note:}
    testo=${testo#"${testo%%[! ]*}"}
    [[ $prosa == *"\"$testo\""* || $prosa == *"\`$testo\`"* ]] && return 0
    local chi=GCC
    [[ $3 == clang++ ]] && chi=Clang
    tools/comune/blocco.sh --testo "$2" "$readme" | tr '\n' ' ' | grep -qi "nota di $chi"
}
# Le domande hanno la risposta nella guida, sotto lo stesso titolo, in "Le risposte alle
# domande"; nel README, dove si legge prima di provare, no.
sezione_risposte="Le risposte alle domande"
mapfile -t nella_guida < <(tools/comune/blocco.sh --sottosezioni "$sezione_risposte" "$guida" || true)

: > "$tmp/posizioni"
errori=0
sbaglio() {
    echo "sbagli: NO, \"$titolo\", $compilatore: $1" >&2
    errori=$((errori + 1))
}
for titolo in "${prove[@]}"; do
    cartella="$tmp/prova"
    rm -rf "$cartella" && mkdir "$cartella"
    tools/comune/blocco.sh "$titolo" diff 1 "$readme" > "$tmp/diff"
    applica "$tmp/diff" main.cpp > "$cartella/main.cpp" || { echo "sbagli: \"$titolo\": il diff non si applica" >&2; exit 1; }
    gcc=$(tools/comune/blocco.sh "$titolo" text 1 "$readme" 2> /dev/null || true)
    clang=$(tools/comune/blocco.sh "$titolo" text 2 "$readme" 2> /dev/null || true)
    for compilatore in g++ clang++; do
        citato=$gcc
        [[ $compilatore == clang++ ]] && citato=$clang
        stato=0
        # Le virgolette di GCC (‘ ’) sono quelle di un terminale in UTF-8.
        (cd "$cartella" && LC_ALL=C.UTF-8 bash -c "$compilatore ${compila_solo_main#g++ }") > "$tmp/messaggi" 2>&1 || stato=$?
        if [[ -z $gcc && -z $clang ]]; then
            [[ ! -s $tmp/messaggi && $stato == 0 ]] || sbaglio "doveva compilare senza messaggi, e ha scritto: $(< "$tmp/messaggi")"
        fi
        # Le righe dei messaggi senza "main.cpp:RIGA:COLONNA: " davanti: ogni riga citata
        # e' una di queste, intera, e ogni errore o avviso e' citato.
        sed -n 's/^main\.cpp:[0-9]*:[0-9]*: //p' "$tmp/messaggi" > "$tmp/righe"
        grep -o '^main\.cpp:[0-9]*:[0-9]*: ' "$tmp/messaggi" >> "$tmp/posizioni" || true
        while IFS= read -r riga; do
            [[ -z $riga ]] || grep -qxF -- "$riga" "$tmp/righe" || sbaglio "non scrive la riga \"$riga\"; scrive: $(< "$tmp/messaggi")"
        done <<< "$citato"
        while IFS= read -r riga; do
            grep -qxF -- "$riga" <<< "$citato" || sbaglio "la riga \"$riga\" non e' citata"
        done < <(grep -E '^(error|warning): ' "$tmp/righe" || true)
        while IFS= read -r riga; do
            grep -qxF -- "$riga" <<< "$citato" || ! promessa "$riga" "$titolo" "$compilatore" ||
                sbaglio "la nota promessa dalla prosa \"$riga\" non e' citata"
        done < <(grep -E '^note: ' "$tmp/righe" || true)
        # Un pezzo di messaggio di GCC che la prosa cita in corsivo (*did you mean ‘...’?*)
        # e' in cio' che GCC scrive.
        if [[ $compilatore == g++ ]]; then
            while IFS= read -r pezzo; do
                [[ -z $pezzo ]] || grep -qF -- "$pezzo" "$tmp/righe" ||
                    sbaglio "la prosa cita \"$pezzo\", che GCC non scrive: $(< "$tmp/righe")"
            done < <(tools/comune/blocco.sh --testo "$titolo" "$readme" | awk '/^ *```/ { d = !d; next } !d' |
                tr '\n' ' ' | grep -o "\*[^*]*‘[^*]*\*" | tr -d '*' || true)
        fi
        # E nell'ordine in cui il compilatore le scrive.
        awk 'NR == FNR { if ($0 != "") c[++n] = $0; next } k < n && $0 == c[k + 1] { k++ } END { exit k != n }' \
            <(printf '%s\n' "$citato") "$tmp/righe" ||
            sbaglio "le righe citate non sono nell'ordine in cui le scrive:$(diff <(printf '%s\n' "$citato") "$tmp/righe")"
        # Un errore (citato per GCC) ferma anche Clang; un avviso non ferma nessuno dei due.
        if [[ $gcc == *"error:"* ]]; then
            ((stato != 0)) || sbaglio "doveva fermarsi con un errore"
        elif ((stato != 0)); then
            sbaglio "si e' fermato: $(< "$tmp/messaggi")"
        fi
        if ((stato == 0)); then
            esito=0
            # Le risposte alle domande stanno nella guida, con lo stesso titolo.
            prova_console "$titolo" "$cartella" || esito=$?
            if [[ $titolo == Domanda* ]]; then
                ((esito == 2)) || sbaglio "la risposta sta nel README, che chi studia legge prima di provare"
                esito=2
                if printf '%s\n' "${nella_guida[@]}" | grep -qxF -- "$titolo"; then
                    esito=0
                    prova_console "$titolo" "$cartella" "$guida" || esito=$?
                fi
                ((esito != 2)) || sbaglio "non ha la risposta (un blocco console) nella guida, in \"$sezione_risposte\", sotto lo stesso titolo"
            fi
            ((esito != 1)) || sbaglio "\"$comando_console\" scrive altro:$(diff <(printf '%s' "$atteso_console") <(printf '%s' "$uscita_console"))"
        fi
    done
    echo "sbagli: $titolo"
done
# Il file, la riga e la colonna che l'introduzione mostra sono quelli di un messaggio vero.
while IFS= read -r posizione; do
    grep -qxF -- "$posizione" "$tmp/posizioni" ||
        { echo "sbagli: NO, \"$sezione\" mostra \"$posizione\", che nessuna prova scrive" >&2; errori=$((errori + 1)); }
done < <(tools/comune/blocco.sh --testo "$sezione" "$readme" | grep -o 'main\.cpp:[0-9]*:[0-9]*: ' || true)
for titolo in "${nella_guida[@]}"; do
    printf '%s\n' "${prove[@]}" | grep -qxF -- "$titolo" ||
        { echo "sbagli: NO, la guida risponde a \"$titolo\", che il README non chiede" >&2; errori=$((errori + 1)); }
done
((errori == 0)) || exit 1
echo "sbagli: ${#prove[@]} prove, con g++ e clang++, come le scrive il README"
