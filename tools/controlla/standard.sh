#!/usr/bin/env bash
# Compila main.cpp con ogni standard del C++ da C++98 a C++23, con g++, clang++ e il
# g++ di MinGW-w64, con gli avvisi del progetto trattati come errori; i programmi per
# Linux devono poi passare i test dei dialoghi (le tabelle di test/dialogo.cpp).
# Uso: tools/controlla/standard.sh [--prova]   (da qualunque cartella)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
leggi_avvisi && leggi_mingw || exit 1
# Gli avvisi di GCC e Clang sono quelli di CMakeLists.txt; qui sono errori.
avvisi=("${avvisi_progetto[@]}" -Werror)
# c++2b e' il C++23, con il nome che conoscono Clang 14 e GCC 12.
standard=(c++98 c++03 c++11 c++14 c++17 c++20 c++2b)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Con --prova, prima: due main.cpp sbagliati apposta, che ogni compilatore deve
# rifiutare con le opzioni del controllo vero, ciascuno per la sua ragione: uno che il
# C++98 non conosce (nullptr), uno con un avviso (un float promosso a double senza cast).
if [[ ${1:-} == --prova ]]; then
    printf 'int main()\n{\n    int *p = nullptr;\n    return p != nullptr;\n}\n' > "$tmp/cxx11.cpp"
    printf '#include <cstdio>\nint main()\n{\n    float x = 1.5f;\n    std::printf("%%f\\n", x);\n    return 0;\n}\n' \
        > "$tmp/avviso.cpp"
    for compilatore in g++ clang++ "$mingw_gxx"; do
        rifiuta_comando "$compilatore, nullptr in C++98" "nullptr" \
            "$compilatore" -std=c++98 "${avvisi[@]}" -o "$tmp/prova" "$tmp/cxx11.cpp"
        rifiuta_comando "$compilatore, un float promosso a double" "double-promotion" \
            "$compilatore" -std=c++17 "${avvisi[@]}" -o "$tmp/prova" "$tmp/avviso.cpp"
    done
fi

compila_test
for compilatore in g++ clang++ "$mingw_gxx"; do
    for s in "${standard[@]}"; do
        programma="$tmp/quoziente-$compilatore-$s"
        "$compilatore" -std="$s" "${avvisi[@]}" -o "$programma" main.cpp
        if [[ $compilatore != "$mingw_gxx" ]]; then
            prova_dialoghi "$programma" > "$tmp/esito" ||
                { echo "$compilatore -std=$s: i dialoghi non sono quelli attesi:" >&2; cat "$tmp/esito" >&2; exit 1; }
        fi
    done
    echo "$compilatore: ${standard[*]}"
done
