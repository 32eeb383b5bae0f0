#!/usr/bin/env bash
# Compila quoziente.exe con MinGW-w64 e gli fa i test del dialogo sotto wine,
# con un prefisso di wine temporaneo che alla fine si cancella.
# Uso: tools/prova-windows.sh   (dalla radice del progetto)
set -euo pipefail

cmake --preset mingw > /dev/null
cmake --build --preset mingw --parallel
cmake --preset wine > /dev/null
cmake --build --preset wine --parallel

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2> /dev/null || true; rm -rf "$WINEPREFIX"' EXIT
# Il prefisso si crea qui, una volta: i suoi messaggi non finiscono nei test.
wineboot --init > /dev/null 2>&1
wineserver -w
wineserver -p # resta attivo fra un test e l'altro: ogni avvio costa meno

ctest --preset wine --parallel "$(nproc)"

# I test che su Windows non valgono, ciascuno con il suo perche'.
awk '/^\[ RUN/ { nome = $NF } /: Skipped$/ { getline; print "saltato " nome ": " $0 }' \
    build-wine/Testing/Temporary/LastTest.log
