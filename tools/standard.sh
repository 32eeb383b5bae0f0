#!/usr/bin/env bash
# Compila main.cpp con ogni standard del C++ da C++98 a C++23, con g++, clang++ e il
# g++ di MinGW-w64, con gli avvisi del progetto trattati come errori; i programmi per
# Linux devono poi fare tutti lo stesso dialogo.
# Uso: tools/standard.sh   (dalla radice del progetto)
set -euo pipefail
# Gli avvisi sono quelli di CMakeLists.txt, -Werror compreso.
read -r -a avvisi <<< "$(sed -n 's/^ *set(avvisi \(.*\))$/\1/p' CMakeLists.txt)"
# c++2b e' il C++23, con il nome che conoscono Clang 14 e GCC 12.
standard=(c++98 c++03 c++11 c++14 c++17 c++20 c++2b)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

atteso="Inserisci il DIVIDENDO: Inserisci il DIVISORE (non nullo): Inserisci il DIVISORE (non nullo): \
Il quoziente calcolato con la PROCEDURA QuozienteP() e': -3.33
Il quoziente calcolato con la FUNZIONE QuozienteF() e': -3.33"
for compilatore in g++ clang++ x86_64-w64-mingw32-g++-posix; do
    for s in "${standard[@]}"; do
        programma="$tmp/quoziente-$compilatore-$s"
        "$compilatore" -std="$s" "${avvisi[@]}" -o "$programma" main.cpp
        if [[ $compilatore != *mingw* ]]; then
            uscita=$(printf '10 0 -3\n' | "$programma")
            [[ $uscita == "$atteso" ]] || { echo "$compilatore -std=$s: dialogo diverso:" >&2; echo "$uscita" >&2; exit 1; }
        fi
    done
    echo "$compilatore: ${standard[*]}"
done
