#!/usr/bin/env bash
# Formato e analisi statica: clang-format, clang-tidy e cppcheck per il C++, e per
# ogni script della shell e ogni file Python i loro controlli (shellcheck, pyflakes).
# Uso: tools/controlla/analisi.sh [--prova]   (da qualunque cartella)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
sorgenti=(main.cpp test/*.cpp test/*.h esercizi/*/*.cpp esercizi/*/*.h tools/comune/g++-wine.cpp)

# Con --prova, prima: un file sbagliato apposta per ogni strumento, che lo deve rifiutare.
rifiuta() { # strumento, file sbagliato, contenuto, opzioni...
    local strumento=$1 file=$2
    printf '%s\n' "$3" > "$file"
    shift 3
    if "$strumento" "$@" "$file" > /dev/null 2>&1; then
        echo "analisi: NO, prova: $strumento accetta un file sbagliato apposta" >&2
        exit 1
    fi
    echo "analisi: prova, $strumento: rifiuta il file sbagliato apposta"
}
if [[ ${1:-} == --prova ]]; then
    prova=$(mktemp -d)
    trap 'rm -rf "$prova"' EXIT
    cp .clang-format "$prova/"
    rifiuta clang-format "$prova/storto.cpp" 'int main( ){return 0 ;}' --dry-run --Werror
    # shellcheck disable=SC2016 # il $1 e' dello script sbagliato, non di questo
    rifiuta shellcheck "$prova/storto.sh" $'#!/usr/bin/env bash\nrm -rf $1/*'
    rifiuta pyflakes3 "$prova/storto.py" 'import os'
fi

clang-format --dry-run --Werror "${sorgenti[@]}"

# clang-tidy legge i comandi di compilazione di un build con clang; un file per
# processo, tutti insieme.
cmake --preset clang > /dev/null
printf '%s\n' main.cpp test/*.cpp |
    xargs -P "$(nproc)" -n 1 clang-tidy --quiet -p build-clang 2> >(grep -v "warnings generated" >&2)

cppcheck --quiet --error-exitcode=1 --inline-suppr --std=c++17 --library=googletest \
    --enable=warning,style,performance,portability main.cpp test/

shellcheck -x .ci/run tools/*/*.sh
pyflakes3 tools/*/*.py
echo "analisi: nessuna segnalazione"
