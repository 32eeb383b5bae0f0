#!/usr/bin/env bash
# Formato e analisi statica: clang-format, clang-tidy e cppcheck per il C++, e per
# ogni script della shell e ogni file Python i loro controlli (shellcheck, pyflakes);
# e che includere tools/comune/comune.sh definisca soltanto, senza leggere nulla.
# Uso: tools/controlla/analisi.sh [--prova]   (da qualunque cartella)
#      --prova: prima, un file sbagliato apposta per ogni strumento, che lo deve
#      rifiutare con la sua segnalazione, con le stesse opzioni del controllo vero.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
leggi_avvisi && leggi_mingw || exit 1
sorgenti=(main.cpp test/*.cpp test/*.h esercizi/*/*.cpp esercizi/*/*.h correggi/*.cpp correggi/*.h tools/comune/g++-wine.cpp)
formato=(clang-format --dry-run --Werror)
# clang-tidy legge i comandi di compilazione di un build con clang.
tidy=(clang-tidy --quiet -p build-clang)
cppcheck=(cppcheck --quiet --error-exitcode=1 --inline-suppr --std=c++17 --library=googletest
    "--enable=warning,style,performance,portability")
shellcheck=(shellcheck -x)
pyflakes=(pyflakes3)
blocca_preset clang
cmake --preset clang > /dev/null
# Gli esercizi, fuori da CMake: come li compila lo studente (C++98, con gli avvisi del
# progetto), con le regole di esercizi/.clang-tidy; verifica.h e chiave.h con i .cpp che
# li includono. I file da completare lasciano vuote le variabili che scrive lo studente.
# Una sonda (sonda.cpp) si analizza come la compila la verifica: da sola, con il segno e
# il seme della corsa, e dopo il file da completare (sonde_dopo_il_file), come quando il
# linker non trova la routine.
esercizi=()
for f in esercizi/[0-9]*/*.cpp; do
    [[ $f == */sonda.cpp ]] || esercizi+=("$f")
done
tidy98=(-std=c++98 "${avvisi_progetto[@]}")
cppcheck98=("${cppcheck[@]/--std=c++17/--std=c++03}")
for f in "${esercizi[@]}"; do
    [[ $f == */verifica.cpp ]] || cppcheck98+=("--suppress=uninitvar:$f" "--suppress=uninitvar:$PWD/$f")
done
# Per ogni sonda, in $1, il programma della sonda come lo scrive sonda() in verifica.h,
# con il file da completare e la sonda inclusi dai loro percorsi; ne stampa i percorsi.
sonde_dopo_il_file() { # cartella
    local s cartella file programma
    for s in esercizi/[0-9]*/sonda.cpp; do
        cartella=${s%/sonda.cpp}
        for file in "$cartella"/*.cpp; do [[ $file == */sonda.cpp || $file == */verifica.cpp ]] || break; done
        programma=$1/${cartella##*/}.cpp
        printf '#include "%s" // NOLINT(bugprone-suspicious-include)\n#include "%s" // NOLINT(bugprone-suspicious-include)\n' \
            "$PWD/$file" "$PWD/$s" > "$programma"
        echo "$programma"
    done
}
# Gli strumenti fuori da CMake: correggi di chi insegna, in C++11 (con i file che
# include, e le regole di correggi/.clang-tidy), e il g++ per wine, in C++17, con le
# intestazioni del MinGW-w64 che lo compila (quelle di GCC no: clang ha le sue).
tidy11=(-std=c++11 "${avvisi_progetto[@]}")
cppcheck11=("${cppcheck[@]/--std=c++17/--std=c++11}")
tidy17=(-std=c++17 "${avvisi_progetto[@]}")
mapfile -t intestazioni_mingw < <(echo | "$mingw_gxx" -xc++ -E -v - 2>&1 |
    sed -n '/#include <...>/,/End of/{/\/include\/c++\|mingw32\/include$/s/^ \(\/.*\)/-isystem\n\1/p}')
((${#intestazioni_mingw[@]})) || { echo "analisi: $mingw_gxx non dice dove sono le sue intestazioni" >&2; exit 1; }
tidy_wine=(--target=x86_64-w64-mingw32 -nostdinc++ "${intestazioni_mingw[@]}" "${tidy17[@]}" -DCOMPILATORE='""')
tidy_file() { # opzioni del compilatore, fino a "--", poi i file: un processo per file
    local opzioni=()
    while [[ $1 != -- ]]; do opzioni+=("$1"); shift; done
    shift
    printf '%s\n' "$@" | xargs -P "$(nproc)" -I{} "${tidy[@]:0:2}" {} -- "${opzioni[@]}" 2> >(grep -v "warnings generated" >&2) ||
        return 1
}
# Includere un file comune della shell definisce soltanto: da una cartella vuota, senza
# i documenti che le sue funzioni leggono, riesce e non scrive nulla.
solo_definizioni() { # file
    local vuota uscita stato=0 file
    file=$(realpath "$1")
    vuota=$(mktemp -d)
    # shellcheck disable=SC2016 # il $1 e' di bash -c
    uscita=$(cd "$vuota" && bash -euo pipefail -c 'source "$1"' _ "$file" 2>&1) || stato=$?
    rm -rf "$vuota"
    ((stato == 0)) && [[ -z $uscita ]] && return 0
    echo "analisi: includere $1 non definisce soltanto: senza i documenti esce con $stato${uscita:+ e scrive \"$uscita\"}" >&2
    return 1
}

if [[ ${1:-} == --prova ]]; then
    prova=$(mktemp -d)
    trap 'rm -rf "$prova"' EXIT
    # Le configurazioni del progetto valgono anche per i file sbagliati, accanto a loro.
    cp .clang-format .clang-tidy "$prova/"
    storto() { # file, contenuto: scrive il file e ne stampa il percorso
        printf '%s\n' "$2" > "$prova/$1"
        echo "$prova/$1"
    }
    rifiuta_comando "clang-format, un file storto" "code should be clang-formatted" \
        "${formato[@]}" "$(storto formato.cpp 'int main( ){return 0 ;}')"
    rifiuta_comando "clang-tidy, else dopo return" "[readability-else-after-return" \
        "${tidy[@]}" "$(storto tidy.cpp $'int f(int a)\n{\n    if (a != 0)\n        return 1;\n    else\n        return 2;\n}')"
    # Una copia di un esercizio, con le regole di esercizi/ accanto.
    mkdir "$prova/esercizi"
    cp -r esercizi/.clang-tidy esercizi/comune esercizi/1-quoziente-resto "$prova/esercizi/"
    copia=$prova/esercizi/1-quoziente-resto
    sed -i 's/if (std::scanf("%d", &x) != 1)/if (!std::scanf("%d", \&x))/' "$copia/quoziente-resto.cpp"
    sed -i 's/^    return v.fine();$/    int stato;\n    return stato;/' "$copia/verifica.cpp"
    rifiuta_comando "clang-tidy, un esercizio con un int come condizione" "[readability-implicit-bool-conversion" \
        tidy_file "${tidy98[@]}" -- "$copia/quoziente-resto.cpp"
    rifiuta_comando "cppcheck, una verifica con una variabile mai scritta" "[uninitvar]" \
        "${cppcheck98[@]}" "$copia/verifica.cpp"
    rifiuta_comando "cppcheck, un valore mai letto" "[unreadVariable]" \
        "${cppcheck[@]}" "$(storto cppcheck.cpp $'int main()\n{\n    int x = 1;\n    x = 2;\n    return 0;\n}')"
    # shellcheck disable=SC2016 # il $1 e' dello script sbagliato, non di questo
    rifiuta_comando "shellcheck, rm -rf \$1/*" "SC2115" \
        "${shellcheck[@]}" "$(storto storto.sh $'#!/usr/bin/env bash\nrm -rf $1/*')"
    rifiuta_comando "comune.sh che legge il README quando si include" "non definisce soltanto" \
        solo_definizioni "$(storto comune.sh "$(cat tools/comune/comune.sh; echo 'read -r prima < README.md')")"
    rifiuta_comando "pyflakes, un import inutile" "imported but unused" "${pyflakes[@]}" "$(storto storto.py 'import os')"
fi

"${formato[@]}" "${sorgenti[@]}"
# Un file per processo, tutti insieme.
printf '%s\n' main.cpp test/*.cpp |
    xargs -P "$(nproc)" -n 1 "${tidy[@]}" 2> >(grep -v "warnings generated" >&2)
tidy_file "${tidy98[@]}" -- "${esercizi[@]}"
# Le sonde, con le regole di esercizi/ e della radice copiate accanto ai loro programmi.
sonde=$(mktemp -d)
trap 'rm -rf "$sonde" "${prova:-}"' EXIT
mkdir "$sonde/esercizi"
cp .clang-tidy "$sonde/"
cp esercizi/.clang-tidy "$sonde/esercizi/"
mapfile -t programmi_sonde < <(sonde_dopo_il_file "$sonde/esercizi")
corsa=(-DVERIFICA_SEGNO_CORSA=v0 -DVERIFICA_SEME=1UL)
tidy_file "${tidy98[@]}" "${corsa[@]}" -- esercizi/[0-9]*/sonda.cpp
tidy_file "${tidy98[@]}" "${corsa[@]}" -DVERIFICA_CON_IL_FILE -- "${programmi_sonde[@]}"
"${cppcheck98[@]}" "${corsa[@]}" esercizi/[0-9]*/sonda.cpp
"${cppcheck98[@]}" "${corsa[@]}" -DVERIFICA_CON_IL_FILE "${programmi_sonde[@]}"
rm -rf "$sonde"
tidy_file "${tidy11[@]}" -- correggi/correggi.cpp
tidy_file "${tidy_wine[@]}" -- tools/comune/g++-wine.cpp
"${cppcheck[@]}" main.cpp test/
"${cppcheck98[@]}" "${esercizi[@]}"
"${cppcheck11[@]}" correggi/correggi.cpp
"${cppcheck[@]}" tools/comune/g++-wine.cpp
"${shellcheck[@]}" .ci/run tools/*/*.sh
solo_definizioni tools/comune/comune.sh
"${pyflakes[@]}" tools/*/*.py
echo "analisi: nessuna segnalazione"
