#!/usr/bin/env bash
# Esegue le prove della sezione "Prova a sbagliare" del README proprio come le scrive:
# per ogni sottosezione applica il blocco diff a una copia di main.cpp, la compila con
# la riga del README (g++ -Wall -Wextra ...), con la stessa riga per clang++, e con le
# opzioni di ciascun target di quoziente.cbp, e controlla che ogni riga citata nel
# blocco text di GCC e in quello di Clang (quello del target, se la sua riga lo nomina)
# sia, nello stesso ordine, una riga intera di ciò che il compilatore scrive (senza
# file, riga e colonna), che
# ogni errore e avviso sia citato, che gli errori fermino la compilazione e gli avvisi
# no, e che una prova senza citazioni non dia nessun messaggio. Ogni messaggio, anche
# degli sbagli degli esercizi (la tabella di verifiche.sh), segue la regola del README
# per distinguere errori e avvisi; lo sbaglio piu' comune del primo esercizio, che
# "Esercizi" racconta, ha i messaggi citati. Una nota si puo' non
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
    # una domanda cambiato, un target, la regola: casi che il controllo deve rifiutare.
    questo=tools/controlla/sbagli.sh
    # I casi non dipendono l'uno dall'altro: vanno insieme, al piu' quattro (o quanti
    # processori ci sono), ciascuno con l'output in un suo file, stampato poi
    # nell'ordine in cui sono scritti. Su una copia guastata il controllo si ferma allo
    # sbaglio che deve dire (SBAGLI_FERMA_A), senza fare il resto.
    casi=$(mktemp -d)
    trap 'kill $(jobs -p) 2> /dev/null || true; wait; rm -rf "$casi" "$tmp"' EXIT
    parallele=$(nproc)
    ((parallele <= 4)) || parallele=4
    n=0
    insieme() { # comando...
        while (($(jobs -rp | wc -l) >= parallele)); do wait -n || true; done
        n=$((n + 1))
        (
            stato=0
            "$@" > "$casi/$n" 2>&1 || stato=$?
            echo "$stato" > "$casi/$n.stato"
        ) &
    }
    guasto() { # caso, file, sed, perche
        insieme rifiuta "$1" "$2" "$3" "$4" env SBAGLI_FERMA_A="$4" "$questo"
    }
    # Prima il controllo vero: un fatto sbagliato dei libri si dice con il suo nome,
    # non con un guasto che non trova piu' il testo da guastare.
    insieme "$questo"
    guasto "una riga di GCC cambiata" "$readme" 's/^\(warning: unused variable .*\) \[-Wunused-variable\]$/\1/' \
        "non scrive la riga"
    guasto "due avvisi di GCC scambiati" "$readme" '/^warning: parameter .* set but not used/{N;s/\(.*\)\n\(.*\)/\2\n\1/}' \
        "nell'ordine"
    guasto "un avviso non citato" "$readme" '/^warning: no return statement in function returning non-void/d' \
        "non e' citata"
    guasto "l'output di una domanda cambiato" "$guida" 's/x vale 10.00/x vale 0.00/' "scrive altro"
    # Nel dialogo le risposte scritte dopo le domande vanno davvero al programma.
    guasto "una risposta di un dialogo cambiata" "$readme" '/^### La funzione chiamata senza .quoz =.$/,/^### /s/^\(Inserisci il DIVISORE (non nullo): \)3$/\14/' \
        "scrive altro"
    # Un errore citato come avviso; un avviso citato come errore; una prova che da'
    # avvisi senza le sue citazioni.
    guasto "un errore citato come avviso" "$readme" 's/^error: \(cannot convert .float. to .float\*. in assignment\)$/warning: \1/' \
        "si e' fermato"
    guasto "un avviso citato come errore" "$readme" 's/^warning: \(parameter .q. set but not used\)/error: \1/' \
        "doveva fermarsi con un errore"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    guasto "una prova con avvisi senza citazioni" "$readme" '/^### La procedura per valore$/,/^### /{/^```text$/,/^```$/d}' \
        "doveva compilare senza messaggi"
    guasto "una nota promessa tolta" "$readme" "/^note: ‘quoz’ was declared here$/d" "la nota promessa"
    guasto "un pezzo di GCC citato nella prosa cambiato" "$readme" "s/\*did you mean ‘QuozienteF’?\*/*did you mean ‘QuozienteR’?*/" \
        "la prosa cita"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    guasto "la posizione di un messaggio cambiata" "$readme" 's/`main\.cpp:\([0-9]*\):[0-9]*: `/`main.cpp:\1:999: `/' \
        "che nessuna prova scrive"
    # I due target del progetto: il blocco del Release tolto, o dato al Debug.
    guasto "le righe di GCC con il Release tolte" "$readme" '/^GCC, con il target \*Release\*/,/^```$/d' \
        "non e' citata"
    guasto "le righe di GCC con il Release date al Debug" "$readme" 's/^GCC, con il target \*Release\*/GCC, con il target *Debug*/' \
        "Debug: non scrive la riga"
    # La regola per leggere i messaggi, e lo sbaglio del primo esercizio che la mette alla prova.
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    guasto "la regola senza il nome che un errore puo' avere" "$readme" 's/^  `\[-fpermissive\]`, l/  `[-Wpermissive]`, l/' \
        "porta [-fpermissive], che la regola del README per gli errori non nomina"
    # shellcheck disable=SC2016
    guasto "la regola senza il nome di un avviso che per Clang e' un errore" "$readme" 's/^  Clang anche il nome di un avviso, come `\[-Wreturn-type\]`/  Clang anche il nome di un avviso, come `[-Wreturn]`/' \
        "porta [-Wreturn-type], che la regola del README per gli errori non nomina"
    guasto "una riga citata del primo esercizio cambiata" "$readme" 's/^\(   note:   initializing argument\) 4 \(of .void QuozienteResto\)/\1 5 \2/' \
        "non scrive la riga"
    # shellcheck disable=SC2016
    guasto "la chiamata del primo esercizio che nessuna soluzione fa" "$readme" 's/^   `QuozienteResto(x, y, quoz, resto);`/   `QuozienteResti(x, y, quoz, resto);`/' \
        "che nessuna soluzione della guida chiama"
    guasto "il titolo di una domanda cambiato nella guida" "$guida" 's/^### Domanda: la funzione ha bisogno .*/### Domanda: serve la q?/' \
        "non ha la risposta"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    guasto "la risposta di una domanda tolta" "$guida" '0,/^```console$/s//```text/' "non ha la risposta"
    # I verdetti della prosa: una parola cambiata, errore per avviso o un nome per l'altro.
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    guasto "un errore di GCC e di Clang detto avviso" "$guida" 's/procedura `void` è un errore$/procedura `void` è un avviso/' \
        "il libro dice avviso, e la compilazione finisce con lo stato 1"
    guasto "gli errori del primo esercizio detti avvisi" "$readme" 's/^   Sono errori, anche con il nome/   Sono avvisi, anche con il nome/' \
        "il libro dice avviso, e non c'e' una riga \"warning:"
    # shellcheck disable=SC2016
    guasto "i nomi dei due target scambiati" "$guida" 's/`\[-Wmaybe-uninitialized\]` con \*Debug\* e `\[-Wuninitialized\]`/`[-Wuninitialized]` con *Debug* e `[-Wmaybe-uninitialized]`/' \
        "non c'e' una riga \"warning: ... [-Wuninitialized]\""
    guasto "il verdetto di MinGW tolto" "$guida" 's/^  per GCC, anche per quello di MinGW-w64 (/  per GCC (/' \
        "la frase non c'e' piu'"
    wait
    esito=0
    for ((i = 1; i <= n; i++)); do
        cat "$casi/$i"
        [[ $(cat "$casi/$i.stato" 2> /dev/null) == 0 ]] || esito=1
    done
    exit "$esito"
fi
mapfile -t prove < <(tools/comune/blocco.sh --sottosezioni "$sezione" "$readme")
((${#prove[@]})) || { echo "sbagli: nel README la sezione \"$sezione\" non ha prove" >&2; exit 1; }

# I target di quoziente.cbp: ogni prova si compila anche con le opzioni di ciascuno, come
# la compila Code::Blocks, oltre che con la riga del README.
cbp=${QUOZIENTE_CBP:-quoziente.cbp}
targets=(Debug Release)
declare -A opzioni_target
for target in "${targets[@]}"; do
    opzioni_target[$target]=$(opzioni_cbp "$cbp" "$target")
    [[ -n ${opzioni_target[$target]} ]] || { echo "sbagli: in $cbp il target $target non ha opzioni" >&2; exit 1; }
done

# Le righe citate di un compilatore (GCC o Clang) in una sezione: il blocco text che
# segue la riga che comincia con il suo nome. Per un target ($3) quello la cui riga lo
# nomina in corsivo ("GCC, con il target *Release* ..."), se c'e'; se no, e per la riga
# del README, quello la cui riga non nomina un target.
citato() { # titolo, GCC o Clang, target (vuoto: la riga del README)
    tools/comune/blocco.sh --testo "$1" "$readme" | awk -v chi="$2" -v target="$3" -v tutti="${targets[*]}" '
        /^ *```/ {
            if (!dentro && $0 ~ /^ *```text$/) { n++; e[n] = etichetta; testo = 1 } else testo = 0
            dentro = !dentro; next
        }
        dentro { if (testo) { sub(/^   /, ""); b[n] = b[n] $0 "\n" } next }
        NF { etichetta = $0; sub(/^ +/, "", etichetta) }
        END {
            split(tutti, t, " ")
            for (i = 1; i <= n; i++) {
                if (index(e[i], chi) != 1) continue
                if (target != "" && index(e[i], "*" target "*")) { printf "%s", b[i]; proprio = 1; exit }
                nomina = 0
                for (k in t) nomina = nomina || index(e[i], "*" t[k] "*")
                if (!nomina) generico = b[i]
            }
            if (!proprio) printf "%s", generico
        }'
}

# La regola per leggere i messaggi, nel README: la prima parola e' error, warning o note;
# un avviso ha in fondo il suo nome fra parentesi quadre; un errore no, o uno di quelli
# che la regola nomina (`[-fpermissive]`). Gli errori fermano la compilazione, gli avvisi no.
# shellcheck disable=SC2016 # i backtick sono quelli del Markdown
regola=$(tools/comune/blocco.sh --testo "$sezione" "$readme" | tr '\n' ' ' | tr -s ' ' |
    grep -o -- '- un errore (`error:`)[^;]*' || true)
[[ -n $regola ]] || { echo "sbagli: NO, \"$sezione\" non ha piu' la regola per gli errori (\"- un errore (\`error:\`) ...\")" >&2; exit 1; }
# shellcheck disable=SC2016
mapfile -t parentesi_degli_errori < <(grep -o '`\[-[^]`]*\]`' <<< "$regola" | tr -d '`')
controlla_regola() { # file delle righe senza posizione, stato della compilazione
    local riga tipo parentesi errore=0
    while IFS= read -r riga; do
        tipo=${riga%%: *}
        parentesi=
        [[ $riga =~ \ (\[-[^]]*\])$ ]] && parentesi=${BASH_REMATCH[1]}
        case $tipo in
            note) ;;
            warning) [[ $parentesi == "[-W"* ]] || sbaglio "l'avviso \"$riga\" non ha in fondo il nome fra parentesi quadre" ;;
            error)
                errore=1
                [[ -z $parentesi ]] || printf '%s\n' "${parentesi_degli_errori[@]}" | grep -qxF -- "$parentesi" ||
                    sbaglio "l'errore \"$riga\" porta $parentesi, che la regola del README per gli errori non nomina" ;;
            *) sbaglio "la riga \"$riga\" non comincia con error, warning o note, come dice la regola del README" ;;
        esac
    done < "$1"
    ((errore == (${2} != 0))) || sbaglio "con lo stato $2 la regola del README non torna: un errore ferma la compilazione, un avviso no"
}

# Confronta i messaggi ($1, tutto cio' che il compilatore ha scritto per il file $3) con le
# righe citate ($2): ogni riga citata e' una di quelle, intera, nell'ordine; ogni errore e
# avviso e' citato, e ogni nota promessa. Le righe senza posizione restano in $tmp/righe.
confronta() { # messaggi, citato, file compilato, titolo della prova
    local riga
    sed -n "s/^${3//./\\.}:[0-9]*:[0-9]*: //p" "$1" > "$tmp/righe"
    grep -o "^${3//./\\.}:[0-9]*:[0-9]*: " "$1" >> "$tmp/posizioni" || true
    while IFS= read -r riga; do
        [[ -z $riga ]] || grep -qxF -- "$riga" "$tmp/righe" || sbaglio "non scrive la riga \"$riga\"; scrive: $(< "$1")"
    done <<< "$2"
    while IFS= read -r riga; do
        grep -qxF -- "$riga" <<< "$2" || sbaglio "la riga \"$riga\" non e' citata"
    done < <(grep -E '^(error|warning): ' "$tmp/righe" || true)
    while IFS= read -r riga; do
        grep -qxF -- "$riga" <<< "$2" || ! promessa "$riga" "$4" "$compilatore" ||
            sbaglio "la nota promessa dalla prosa \"$riga\" non e' citata"
    done < <(grep -E '^note: ' "$tmp/righe" || true)
    awk 'NR == FNR { if ($0 != "") c[++n] = $0; next } k < n && $0 == c[k + 1] { k++ } END { exit k != n }' \
        <(printf '%s\n' "$2") "$tmp/righe" ||
        sbaglio "le righe citate non sono nell'ordine in cui le scrive:$(diff <(printf '%s\n' "$2") "$tmp/righe")"
}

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
    local riga="sbagli: NO, \"$titolo\", $compilatore${target:+, $target}: $1"
    echo "$riga" >&2
    errori=$((errori + 1))
    [[ -z ${SBAGLI_FERMA_A:-} || $riga != *"$SBAGLI_FERMA_A"* ]] || exit 1
}
chi_e() { [[ $1 == clang++ ]] && echo Clang || echo GCC; }
for titolo in "${prove[@]}"; do
    cartella="$tmp/prova"
    rm -rf "$cartella" && mkdir "$cartella"
    tools/comune/blocco.sh "$titolo" diff 1 "$readme" > "$tmp/diff"
    applica "$tmp/diff" main.cpp > "$cartella/main.cpp" || { echo "sbagli: \"$titolo\": il diff non si applica" >&2; exit 1; }
    gcc=$(citato "$titolo" GCC "")
    clang=$(citato "$titolo" Clang "")
    for compilatore in g++ clang++; do
        # Prima i target, poi la riga del README: il programma che le domande avviano e'
        # quello della riga.
        for target in "${targets[@]}" ""; do
            citate=$(citato "$titolo" "$(chi_e "$compilatore")" "$target")
            stato=0
            # Le virgolette di GCC (‘ ’) sono quelle di un terminale in UTF-8.
            (cd "$cartella" && LC_ALL=C.UTF-8 bash -c "$compilatore ${target:+${opzioni_target[$target]} }${compila_solo_main#g++ }") \
                > "$tmp/messaggi" 2>&1 || stato=$?
            if [[ -z $gcc && -z $clang ]]; then
                [[ ! -s $tmp/messaggi && $stato == 0 ]] || sbaglio "doveva compilare senza messaggi, e ha scritto: $(< "$tmp/messaggi")"
            fi
            confronta "$tmp/messaggi" "$citate" main.cpp "$titolo"
            controlla_regola "$tmp/righe" "$stato"
            # Un pezzo di messaggio di GCC che la prosa cita in corsivo (*did you mean ‘...’?*)
            # e' in cio' che GCC scrive.
            if [[ $compilatore == g++ ]]; then
                while IFS= read -r pezzo; do
                    [[ -z $pezzo ]] || grep -qF -- "$pezzo" "$tmp/righe" ||
                        sbaglio "la prosa cita \"$pezzo\", che GCC non scrive: $(< "$tmp/righe")"
                done < <(tools/comune/blocco.sh --testo "$titolo" "$readme" | awk '/^ *```/ { d = !d; next } !d' |
                    tr '\n' ' ' | grep -o "\*[^*]*‘[^*]*\*" | tr -d '*' || true)
            fi
            # Un errore (citato per GCC) ferma anche Clang; un avviso non ferma nessuno dei due.
            if [[ $gcc == *"error:"* ]]; then
                ((stato != 0)) || sbaglio "doveva fermarsi con un errore"
            elif ((stato != 0)); then
                sbaglio "si e' fermato: $(< "$tmp/messaggi")"
            fi
        done
        if ((stato == 0)); then
            esito=0
            # Le risposte alle domande stanno nella guida, con lo stesso titolo.
            confronta_console "$titolo" "$cartella" || esito=$?
            if [[ $titolo == Domanda* ]]; then
                ((esito == 2)) || sbaglio "la risposta sta nel README, che chi studia legge prima di provare"
                esito=2
                if printf '%s\n' "${nella_guida[@]}" | grep -qxF -- "$titolo"; then
                    esito=0
                    confronta_console "$titolo" "$cartella" "$guida" || esito=$?
                fi
                ((esito != 2)) || sbaglio "non ha la risposta (un blocco console) nella guida, in \"$sezione_risposte\", sotto lo stesso titolo"
            fi
            ((esito != 1)) || sbaglio "\"$comando_console\" scrive altro:$(diff <(printf '%s' "$atteso_console") <(printf '%s' "$uscita_console"))"
        fi
    done
    echo "sbagli: $titolo"
done

# Gli sbagli degli esercizi (la tabella SBAGLI di verifiche.sh, che sta li' una volta
# sola), piantati nelle soluzioni della guida: i loro messaggi seguono la regola del
# README, con ogni target. Quello che "Esercizi" racconta (la chiamata senza & del primo
# esercizio) ha i suoi messaggi citati come quelli delle prove.
mapfile -t soluzioni < <(tools/comune/blocco.sh --sottosezioni "Soluzioni degli esercizi" "$guida")
soluzione() { # numero: il file della soluzione nella cartella $tmp/esercizio, o stato 1
    local t f
    rm -rf "$tmp/esercizio" && mkdir "$tmp/esercizio"
    for t in "${soluzioni[@]}"; do
        [[ $t == "$1. "* ]] || continue
        f=$(file_da_completare "$1")
        [[ -n $f ]] || return 1
        tools/comune/blocco.sh "$t" cpp 1 "$guida" > "$tmp/esercizio/${f##*/}" 2> /dev/null || return 1
        echo "${f##*/}"
        return 0
    done
    return 1
}
compila_esercizio_con() { # file, compilatore, target: i messaggi in $tmp/messaggi, lo stato in $stato
    riga_esercizio "${1%.cpp}" > /dev/null
    stato=0
    (cd "$tmp/esercizio" && LC_ALL=C.UTF-8 bash -c "$2 ${3:+${opzioni_target[$3]} }${compila_esercizio#g++ }") \
        > "$tmp/messaggi" 2>&1 || stato=$?
}
sbagli_esercizi=0
while IFS=$'\t' read -r numero caso guasto _; do
    file=$(soluzione "$numero") || continue
    sed "$guasto" "$tmp/esercizio/$file" > "$tmp/guasto" && mv "$tmp/guasto" "$tmp/esercizio/$file"
    titolo="esercizio $numero, $caso"
    for compilatore in g++ clang++; do
        for target in "${targets[@]}"; do
            compila_esercizio_con "$file" "$compilatore" "$target"
            sed -n "s/^${file//./\\.}:[0-9]*:[0-9]*: //p" "$tmp/messaggi" > "$tmp/righe"
            controlla_regola "$tmp/righe" "$stato"
        done
    done
    sbagli_esercizi=$((sbagli_esercizi + 1))
done < <(awk '/^SBAGLI=\$\(cat << .FINE.$/ { d = 1; next } d && /^FINE$/ { exit } d' tools/controlla/verifiche.sh)
((sbagli_esercizi)) || { echo "sbagli: NO, nessuno sbaglio degli esercizi da verifiche.sh" >&2; errori=$((errori + 1)); }
echo "sbagli: i messaggi di $sbagli_esercizi sbagli degli esercizi seguono la regola del README"
target=
# Lo sbaglio piu' comune del primo esercizio lo racconta "Esercizi", accanto all'esercizio.
esercizi_sezione=Esercizi
testo_esercizi=$(tools/comune/blocco.sh --testo "$esercizi_sezione" "$readme" | tr '\n' ' ' | tr -s ' ')
if [[ $testo_esercizi =~ sbaglio\ più\ comune[^.]*\`([A-Z][A-Za-z]*)\(([^\`]*)\)\;\` ]]; then
    nome=${BASH_REMATCH[1]}
    chiamata="$nome(${BASH_REMATCH[2]});"
    titolo="$esercizi_sezione, $chiamata"
    trovata=0
    for n in 1 2 3 4 5; do
        file=$(soluzione "$n") || continue
        grep -q "^    $nome(" "$tmp/esercizio/$file" || continue
        sed "s/^    $nome(.*);$/    $(sed 's/[&/\\]/\\&/g' <<< "$chiamata")/" "$tmp/esercizio/$file" > "$tmp/guasto" && mv "$tmp/guasto" "$tmp/esercizio/$file"
        for compilatore in g++ clang++; do
            for target in "${targets[@]}" ""; do
                compila_esercizio_con "$file" "$compilatore" "$target"
                confronta "$tmp/messaggi" "$(citato "$esercizi_sezione" "$(chi_e "$compilatore")" "$target")" "$file" \
                    "$esercizi_sezione"
                ((stato != 0)) || sbaglio "doveva fermarsi con un errore"
            done
        done
        echo "sbagli: $chiamata, nell'esercizio $n, come lo cita \"$esercizi_sezione\""
        trovata=1
        break
    done
    ((trovata)) || { echo "sbagli: NO, \"$esercizi_sezione\" cita $chiamata, che nessuna soluzione della guida chiama" >&2
                     errori=$((errori + 1)); }
else
    echo "sbagli: NO, \"$esercizi_sezione\" non dice piu' lo sbaglio piu' comune di un esercizio (una chiamata come \`QuozienteResto(...);\`)" >&2
    errori=$((errori + 1))
fi
# I verdetti dei libri: ogni frase che dice che uno sbaglio e' un errore o un avviso per
# un compilatore si compila con quel compilatore. Una riga: il libro, l'espressione che
# trova la frase nel testo su una riga sola, i compilatori, lo sbaglio (il file e il sed
# che lo pianta, o il titolo di una prova del README, e "-"), il target delle opzioni ("-":
# la riga del README). Dei gruppi dell'espressione, quello che e' "errore" o "avviso" (anche
# al plurale) e' il verdetto, quello fra parentesi quadre il nome della riga, un altro un
# pezzo della riga: cosi' la parola sta nel libro, e cambiarla ferma il controllo.
VERDETTI=$(cat << 'FINE'
readme	un (errore|avviso) \(`error:`\)[^;]* con Clang anche il nome di un avviso, come `(\[-[A-Za-z-]+\])` per un `return` con un valore in una procedura `void`	clang++	main.cpp	s/^    \*q = a \/ b;$/    return *q = a \/ b;/	-
readme	Sono (errori|avvisi), anche con il nome fra parentesi	g++ clang++	1	s/^    QuozienteResto(x, y, &quoz, &resto);$/    QuozienteResto(x, y, quoz, resto);/	-
guida	la chiamata senza `&` dà `(invalid conversion from ‘int’ to ‘int\*’) (\[-[A-Za-z-]+\])`, ed è un (errore|avviso)	g++ mingw	1	s/^    QuozienteResto(x, y, &quoz, &resto);$/    QuozienteResto(x, y, quoz, resto);/	-
guida	Un `return` con un valore in una procedura `void` è un (errore|avviso) per GCC, anche per quello di MinGW-w64 \(`(return-statement with a value, in function returning ‘void’) (\[-[A-Za-z-]+\])`\)	g++ mingw	main.cpp	s/^    \*q = a \/ b;$/    return *q = a \/ b;/	-
guida	Un `return` con un valore in una procedura `void` è un (errore|avviso) per GCC,[^.]* e per Clang, che gli dà il nome di un avviso, `(\[-[A-Za-z-]+\])`	clang++	main.cpp	s/^    \*q = a \/ b;$/    return *q = a \/ b;/	-
guida	Il nome di un (avviso|errore) può cambiare con il target: con GCC "La procedura per valore" dà `(\[-[A-Za-z-]+\])` con \*Debug\*	g++	La procedura per valore	-	Debug
guida	Il nome di un (avviso|errore) può cambiare con il target: con GCC "La procedura per valore" dà `\[-[A-Za-z-]+\]` con \*Debug\* e `(\[-[A-Za-z-]+\])` con \*Release\*	g++	La procedura per valore	-	Release
FINE
)
leggi_mingw
declare -A testo_libro=([readme]="$(tr '\n' ' ' < "$readme" | tr -s ' ')" [guida]="$(tr '\n' ' ' < "$guida" | tr -s ' ')")
while IFS=$'\t' read -r libro frase compilatori sorgente guasto target; do
    titolo="il verdetto \"${frase:0:60}...\" ($libro)"
    [[ $target == - ]] && target=
    compilatore=
    [[ ${testo_libro[$libro]} =~ $frase ]] || { sbaglio "la frase non c'e' piu': se e' cambiata, si cambia qui in VERDETTI"; continue; }
    verdetto='' parola='' nome='' pezzi=()
    for gruppo in "${BASH_REMATCH[@]:1}"; do
        case $gruppo in
            errore|errori) verdetto=error parola=errore ;;
            avviso|avvisi) verdetto=warning parola=avviso ;;
            \[*\]) nome=$gruppo ;;
            *) pezzi+=("$gruppo") ;;
        esac
    done
    rm -rf "$tmp/verdetto" && mkdir "$tmp/verdetto"
    if [[ $sorgente == main.cpp ]]; then
        file=main.cpp riga=$compila_solo_main originale=main.cpp
        sed "$guasto" main.cpp > "$tmp/verdetto/$file"
    elif [[ $sorgente == [1-5] ]]; then
        file=$(soluzione "$sorgente") || { sbaglio "la guida non ha la soluzione dell'esercizio $sorgente"; continue; }
        riga_esercizio "${file%.cpp}" > /dev/null
        riga=$compila_esercizio originale=$tmp/esercizio/$file
        sed "$guasto" "$tmp/esercizio/$file" > "$tmp/verdetto/$file"
    else
        file=main.cpp riga=$compila_solo_main originale=main.cpp
        tools/comune/blocco.sh "$sorgente" diff 1 "$readme" > "$tmp/diff"
        applica "$tmp/diff" main.cpp > "$tmp/verdetto/$file"
    fi
    cmp -s "$tmp/verdetto/$file" "$originale" && { sbaglio "lo sbaglio non cambia $file"; continue; }
    for compilatore in $compilatori; do
        comando=$compilatore
        [[ $compilatore == mingw ]] && comando=$mingw_gxx
        stato=0
        (cd "$tmp/verdetto" && LC_ALL=C.UTF-8 bash -c "$comando ${target:+${opzioni_target[$target]} }${riga#g++ }") \
            > "$tmp/messaggi" 2>&1 || stato=$?
        sed -n "s/^${file//./\\.}:[0-9]*:[0-9]*: //p" "$tmp/messaggi" > "$tmp/righe"
        # La riga del verdetto: la prima di quel tipo con il nome e i pezzi che la frase cita.
        trovata=$(grep "^$verdetto: " "$tmp/righe" | grep -F -- "${nome:- }" |
            { if ((${#pezzi[@]})); then grep -F -e "${pezzi[@]}"; else cat; fi; } | head -n 1 || true)
        [[ -n $trovata ]] || sbaglio "il libro dice $parola${nome:+ $nome}, e non c'e' una riga \"$verdetto: ...${nome:+ $nome}\"; scrive: $(< "$tmp/righe")"
        # Un errore ferma la compilazione, un avviso no.
        if [[ $verdetto == error ]] && ((stato == 0)) || [[ $verdetto == warning ]] && ((stato != 0)); then
            sbaglio "il libro dice $parola, e la compilazione finisce con lo stato $stato"
        fi
    done
    echo "sbagli: $parola${nome:+ $nome} per $compilatori, come dice $libro"
done <<< "$VERDETTI"
target=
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
