#!/usr/bin/env bash
# Formato e analisi statica: clang-format, clang-tidy e cppcheck per il C++, e per
# ogni script della shell e ogni file Python i loro controlli (shellcheck, pyflakes).
# Uso: tools/controlla/analisi.sh [--prova]   (da qualunque cartella)
#      --prova: prima, un file sbagliato apposta per ogni strumento, che lo deve
#      rifiutare con la sua segnalazione, con le stesse opzioni del controllo vero.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
sorgenti=(main.cpp test/*.cpp test/*.h esercizi/*/*.cpp esercizi/*/*.h tools/comune/g++-wine.cpp)
formato=(clang-format --dry-run --Werror)
# clang-tidy legge i comandi di compilazione di un build con clang.
tidy=(clang-tidy --quiet -p build-clang)
cppcheck=(cppcheck --quiet --error-exitcode=1 --inline-suppr --std=c++17 --library=googletest
    "--enable=warning,style,performance,portability")
shellcheck=(shellcheck -x)
pyflakes=(pyflakes3)
blocca_preset clang
cmake --preset clang > /dev/null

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
    rifiuta_comando "cppcheck, un valore mai letto" "[unreadVariable]" \
        "${cppcheck[@]}" "$(storto cppcheck.cpp $'int main()\n{\n    int x = 1;\n    x = 2;\n    return 0;\n}')"
    # shellcheck disable=SC2016 # il $1 e' dello script sbagliato, non di questo
    rifiuta_comando "shellcheck, rm -rf \$1/*" "SC2115" \
        "${shellcheck[@]}" "$(storto storto.sh $'#!/usr/bin/env bash\nrm -rf $1/*')"
    rifiuta_comando "pyflakes, un import inutile" "imported but unused" "${pyflakes[@]}" "$(storto storto.py 'import os')"
fi

"${formato[@]}" "${sorgenti[@]}"
# Un file per processo, tutti insieme.
printf '%s\n' main.cpp test/*.cpp |
    xargs -P "$(nproc)" -n 1 "${tidy[@]}" 2> >(grep -v "warnings generated" >&2)
"${cppcheck[@]}" main.cpp test/
"${shellcheck[@]}" .ci/run tools/*/*.sh
"${pyflakes[@]}" tools/*/*.py
echo "analisi: nessuna segnalazione"
