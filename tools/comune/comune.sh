# Quello che piu' strumenti leggono, preso da dove sta gia' e definito qui una
# volta sola: si include con "source tools/comune/comune.sh" dalla radice del progetto.
# Includerlo definisce soltanto: un file si legge quando uno strumento chiama la
# funzione leggi_... del fatto che gli serve, cosi' un documento cambiato ferma solo
# gli strumenti che lo usano. Le variabili le usano gli strumenti che lo includono:
# shellcheck shell=bash disable=SC2034

# I documenti che i controlli leggono: le prove dei controlli (--prova) li
# sostituiscono con copie sbagliate apposta.
readme=${QUOZIENTE_README:-README.md}
guida=${QUOZIENTE_GUIDA:-GUIDA-INSEGNANTI.md}

# Gli avvisi di GCC e Clang, quelli di CMakeLists.txt, in avvisi_progetto.
leggi_avvisi() {
    read -r -a avvisi_progetto <<< "$(sed -n 's/^set(avvisi_gcc_clang \(.*\))$/\1/p' CMakeLists.txt)"
    ((${#avvisi_progetto[@]})) || { echo "comune: in CMakeLists.txt manca set(avvisi_gcc_clang ...)" >&2; return 1; }
}

# Un programma esterno con il suo limite di tempo (entro SECONDI NOME comando...): se non
# finisce lo si ferma, TERM e dopo 10 s KILL, e si dice chi si e' fermato e dopo quanto.
# Lo stato e' quello del comando, 124 (o 137) se e' stato fermato.
entro() {
    local secondi=$1 chi=$2 stato=0
    shift 2
    timeout -k 10 "$secondi" "$@" || stato=$?
    ((stato != 124 && stato != 137)) || echo "${0##*/}: $chi non ha finito in $secondi s, fermato" >&2
    return "$stato"
}

# Il g++ di MinGW-w64, come lo nomina il file della compilazione incrociata, in mingw_gxx.
leggi_mingw() {
    mingw_gxx=$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' cmake/mingw-w64.cmake)
    [[ -n $mingw_gxx ]] || { echo "comune: in cmake/mingw-w64.cmake manca set(CMAKE_CXX_COMPILER ...)" >&2; return 1; }
}

# Il g++ che le verifiche compilate con MinGW-w64 trovano sotto wine, compilato in $1.
compila_gxx_wine() {
    leggi_avvisi && leggi_mingw || return 1
    "$mingw_gxx" -std=c++17 "${avvisi_progetto[@]}" -Werror -static -DCOMPILATORE="\"$(command -v "$mingw_gxx")\"" \
        -o "$1" tools/comune/g++-wine.cpp
}

# Il MinGW di Code::Blocks in $1 (CodeBlocks\MinGW\bin sotto wine): il g++ di
# compila_gxx_wine, con accanto le DLL di MinGW-w64 che i programmi compilati cercano.
mingw_di_codeblocks() {
    local dll
    mkdir -p "$1"
    compila_gxx_wine "$1/g++.exe" || return 1
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        cp "$("$mingw_gxx" -print-file-name="$dll")" "$1/"
    done
}

# La riga del README che compila il solo main.cpp su Linux e lo avvia, in
# riga_solo_main, e la sua parte che compila soltanto ("g++ ... main.cpp") in
# compila_solo_main.
leggi_riga_solo_main() {
    riga_solo_main=$(tools/comune/blocco.sh 'Con una riga di comando' sh 1 "$readme" | sed -n 1p)
    compila_solo_main=${riga_solo_main%% && *}
    [[ $compila_solo_main == "g++ "*main.cpp && $riga_solo_main == *" && ./quoziente" ]] ||
        { echo "comune: riga del README per il solo main.cpp inattesa: $riga_solo_main" >&2; return 1; }
}

# Le opzioni <Add option> di un target di un progetto .cbp ($2), o con $2 vuoto quelle del
# progetto, fuori dai target; separate da uno spazio.
opzioni_cbp() { # file .cbp, target
    awk -v t="$2" '
        /<Target title=/ { dentro = index($0, "\"" t "\"") > 0; nel_target = 1 }
        /<\/Target>/ { nel_target = 0; dentro = 0; next }
        /<Add option=/ && ((t == "" && !nel_target) || (t != "" && dentro)) {
            o = $0; sub(/.*option="/, "", o); sub(/".*/, "", o); printf "%s%s", s, o; s = " " }
    ' "$1"
}

# Le risposte della corsa della lezione (10, 0, 3), dal suo registro, in risposte.
leggi_risposte() {
    mapfile -t risposte < <(jq -r '.risposte[]' lezione/corsa.json)
    ((${#risposte[@]})) || { echo "comune: nel registro lezione/corsa.json mancano le risposte" >&2; return 1; }
}
# La riga del README, in "Esercizi", che compila e avvia il file del primo esercizio;
# riga_esercizio NOME la stampa per il file NOME.cpp di un altro, e la sua parte che compila
# soltanto in $compila_esercizio.
riga_esercizio() {
    local riga
    riga=$(tools/comune/blocco.sh Esercizi sh 1 "$readme" | sed -n 1p)
    [[ $riga == "g++ "*" quoziente-resto.cpp && ./quoziente-resto" ]] ||
        { echo "comune: riga del README per gli esercizi inattesa: $riga" >&2; return 1; }
    riga=${riga//quoziente-resto/$1}
    compila_esercizio=${riga%% && *}
    echo "$riga"
}

# Il file da completare dell'esercizio N, dalla radice: il .cpp della sua cartella che non
# e' della verifica (verifica.cpp, sonda.cpp); niente per la traccia.
file_da_completare() { # numero
    local f
    for f in esercizi/"$1"-*/*.cpp; do
        [[ -f $f && ${f##*/} != verifica.cpp && ${f##*/} != sonda.cpp ]] && { echo "$f"; return 0; }
    done
    return 0
}

# I test dei dialoghi: le tabelle dei dialoghi riusciti e degli input senza numero.
filtro_dialoghi='Esempi/*:Casi/*'

# Le cartelle dei preset (build-NOME) sono di tutti gli strumenti: chi ci compila o ci
# prova le prende per se' con un lock (flock su build-NOME/.blocco), tenuto fino alla
# sua fine, cosi' due strumenti avviati insieme non vi lavorano nello stesso momento.
# Si prendono in ordine di nome, perche' due strumenti non si aspettino a vicenda.
blocca_preset() {
    local preset fd
    for preset in $(printf '%s\n' "$@" | sort); do
        mkdir -p "build-$preset"
        exec {fd}> "build-$preset/.blocco"
        flock "$fd"
    done
}

# Il programma dei test, compilato con il preset gcc.
test_quoziente=build-gcc/test_quoziente
compila_test() {
    blocca_preset gcc
    cmake --preset gcc > /dev/null
    cmake --build --preset gcc --target test_quoziente > /dev/null
}

# I test dei dialoghi per un programma, con il lanciatore davanti se c'e'. Si
# avviano da un genitore che ignora SIGCHLD: i test non devono dipendere da
# cio' che ignora chi li avvia.
confronta_dialoghi() {
    env --ignore-signal=CHLD "$test_quoziente" --gtest_brief=1 --gtest_filter="$filtro_dialoghi" "$@"
}

# Applica a un file (il secondo) le modifiche del blocco diff (primo file): ogni pezzo
# fra due righe @@ e' un gruppo di righe consecutive (quelle con " " e "-") che deve
# comparire una volta sola, e diventa le righe con " " e "+".
applica() {
    awk '
        NR == FNR { d[++nd] = $0; next }
        { src[++ns] = $0 }
        END {
            k = 1
            for (i = 1; i <= nd; i++) {
                if (d[i] ~ /^@@/) { k++; continue }
                c = substr(d[i], 1, 1); t = substr(d[i], 2)
                if (d[i] == "") c = " "
                if (c != " " && c != "-" && c != "+") { print "riga del diff senza segno: " d[i] > "/dev/stderr"; exit 1 }
                if (c != "+") vecchio[k, ++nv[k]] = t
                if (c != "-") nuovo[k, ++nn[k]] = t
            }
            for (p = 1; p <= k; p++) {
                trovati = 0
                for (i = 1; nv[p] > 0 && i + nv[p] - 1 <= ns; i++) {
                    uguale = 1
                    for (j = 1; j <= nv[p] && uguale; j++) uguale = src[i + j - 1] == vecchio[p, j]
                    if (uguale) { trovati++; dove = i }
                }
                if (trovati != 1) {
                    print "il pezzo " p " del diff compare " trovati " volte nel file (deve comparire una volta)" > "/dev/stderr"
                    exit 1
                }
                m = 0
                for (i = 1; i < dove; i++) fuori[++m] = src[i]
                for (j = 1; j <= nn[p]; j++) fuori[++m] = nuovo[p, j]
                for (i = dove + nv[p]; i <= ns; i++) fuori[++m] = src[i]
                ns = m
                for (i = 1; i <= m; i++) src[i] = fuori[i]
            }
            for (i = 1; i <= ns; i++) print src[i]
        }' "$1" "$2"
}

# Il blocco console di una sezione del README, o del file $3 ("$ comando", poi
# l'output atteso): esegue il comando nella cartella $2 e confronta byte per byte
# cio' che scrive. Un comando senza | e senza < e' un dialogo come lo vede chi studia,
# in un terminale o nella console di Code::Blocks: le risposte scritte dopo le domande
# ("Inserisci ...: 10") vanno al programma, e dall'output atteso si tolgono, con il
# loro a capo, perche' il programma non le scrive.
# Stato 0 se e' uguale, 1 se no, 2 se la sezione non ha un blocco console; il
# comando resta in $comando_console, cio' che deve scrivere in $atteso_console e cio'
# che ha scritto in $uscita_console.
confronta_console() {
    local blocco ingresso=
    # Il punto dopo l'output conserva gli a capo finali, che $(...) toglierebbe.
    blocco=$(tools/comune/blocco.sh "$1" console 1 "${3:-$readme}" 2> /dev/null && echo .) || return 2
    blocco=${blocco%.}
    comando_console=$(sed -n '1s/^\$ //p' <<< "$blocco")
    atteso_console=${blocco#*$'\n'}
    if [[ $comando_console != *[\|\<]* ]]; then
        ingresso=$(printf '%s' "$atteso_console" | awk '/^Inserisci [^:]*: [^ ]+$/ { print $NF }')
        atteso_console=$(printf '%s' "$atteso_console" |
            awk '/^Inserisci [^:]*: [^ ]+$/ { sub(/[^ ]+$/, ""); printf "%s", $0; next } { print }'; echo .)
        atteso_console=${atteso_console%.}
    fi
    uscita_console=$(cd "$2" && printf '%s' "${ingresso:+$ingresso$'\n'}" | bash -c "$comando_console" 2>&1; echo .) || true
    uscita_console=${uscita_console%.}
    [[ $uscita_console == "$atteso_console" ]]
}

# Le variabili d'ambiente del preset di test wine, per wine avviato fuori da ctest.
esporta_ambiente_wine() {
    local v
    while IFS= read -r v; do
        export "${v?}"
    done < <(jq -r '.testPresets[] | select(.name == "wine") | .environment | to_entries[] | "\(.key)=\(.value)"' \
        CMakePresets.json)
}

# Un prefisso di wine nuovo sotto $1 (prefisso, casa, tmp), gia' creato: WINEPREFIX,
# HOME, TMPDIR e le variabili del preset restano esportate.
prefisso_wine() {
    mkdir -p "$1/prefisso" "$1/casa" "$1/tmp"
    export WINEPREFIX=$1/prefisso HOME=$1/casa TMPDIR=$1/tmp
    esporta_ambiente_wine
    # wineboot parla molto su stderr: si tace lui, non il messaggio di entro.
    entro 300 wineboot sh -c 'exec wineboot --init > /dev/null 2>&1'
    entro 300 wineserver wineserver -w
}

# La prova di un controllo, la stessa per gli strumenti in shell e in Python
# (tools/comune/prove.py): il comando che segue deve fallire con stato 1 e un messaggio
# che contiene $2; $1 e' il nome del caso. Stato 1, e lo dice, se il comando riesce o
# fallisce per un'altra ragione.
rifiuta_comando() {
    local caso=$1 perche=$2 esito stato=0
    shift 2
    esito=$(mktemp "${TMPDIR:-/tmp}/prova.XXXXXX")
    "$@" > "$esito" 2>&1 || stato=$?
    if ((stato == 0)); then
        echo "NO, prova \"$caso\": accettata" >&2
    elif ((stato != 1)) || ! grep -qF -- "$perche" "$esito"; then
        echo "NO, prova \"$caso\": rifiutata con stato $stato, ma senza \"$perche\":" >&2
        cat "$esito" >&2
    else
        echo "prova \"$caso\": rifiutata ($perche)"
        rm -f "$esito"
        return 0
    fi
    rm -f "$esito"
    return 1
}

# La prova di un controllo su un documento: una copia del README, della guida, del .cbp
# o di un file di correggi/ ($2), guastata con l'espressione di sed $3, che il controllo (il
# comando che segue) deve rifiutare come vuole rifiuta_comando, con un messaggio che
# contiene $4.
rifiuta() {
    local caso=$1 file=$2 guasto=$3 perche=$4 copia variabile=QUOZIENTE_README stato=0
    shift 4
    [[ $file == "$guida" ]] && variabile=QUOZIENTE_GUIDA
    [[ $file == *.cbp ]] && variabile=QUOZIENTE_CBP
    copia=$(mktemp "${TMPDIR:-/tmp}/prova.XXXXXX")
    # Un file di correggi/ o di esercizi/comune/: la copia ha il suo nome, e prende il
    # posto del file.
    [[ $file == correggi/* ]] && variabile=QUOZIENTE_CORREGGI
    [[ $file == esercizi/comune/* ]] && variabile=QUOZIENTE_COMUNE
    if [[ $variabile == QUOZIENTE_CORREGGI || $variabile == QUOZIENTE_COMUNE ]]; then
        rm "$copia"
        copia=$(mktemp -d "${TMPDIR:-/tmp}/prova.XXXXXX")/${file##*/}
    fi
    sed "$guasto" "$file" > "$copia"
    if cmp -s "$file" "$copia"; then
        echo "NO, prova \"$caso\": il guasto non cambia $file" >&2
        stato=1
    else
        rifiuta_comando "$caso" "$perche" env "$variabile=$copia" "$@" || stato=$?
    fi
    rm -f "$copia"
    [[ $variabile != QUOZIENTE_CORREGGI && $variabile != QUOZIENTE_COMUNE ]] || rmdir "${copia%/*}"
    return "$stato"
}
