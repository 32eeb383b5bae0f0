#!/usr/bin/env bash
# Formato e analisi statica: clang-format, clang-tidy e cppcheck per il C++, e per
# ogni script della shell e ogni file Python i loro controlli (shellcheck, pyflakes).
# Uso: tools/analisi.sh   (dalla radice del progetto)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
sorgenti=(main.cpp test/*.cpp test/*.h)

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
