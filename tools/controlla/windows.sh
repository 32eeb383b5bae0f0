#!/usr/bin/env bash
# Compila quoziente.exe con MinGW-w64 e gli fa i test del dialogo sotto wine,
# con un prefisso di wine temporaneo che alla fine si cancella; poi compila il solo
# main.cpp con la riga del README per il Prompt dei comandi (g++ e' qui il g++ di
# MinGW-w64) e prova sotto wine il programma che ne esce.
# Uso: tools/controlla/windows.sh [--prova]   (da qualunque cartella)
#      --prova: prima, un README sbagliato apposta che deve rifiutare.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
leggi_mingw || exit 1
if [[ ${1:-} == --prova ]]; then
    rifiuta "la riga per il Prompt dei comandi senza quoziente.exe" "$readme" 's/ \&\& quoziente\.exe$/ \&\& quoz.exe/' \
        "riga del README inattesa" tools/controlla/windows.sh
fi

# La riga del README, "g++ ... main.cpp && quoziente.exe", prima di tutto il resto.
riga=$(tools/comune/blocco.sh 'Con una riga di comando' bat 1 "$readme" | sed -n 1p)
compila=${riga% && quoziente.exe}
[[ $compila == "g++ "* && $compila != "$riga" ]] || { echo "windows: riga del README inattesa: $riga" >&2; exit 1; }
blocca_preset mingw wine

cmake --preset mingw > /dev/null
cmake --build --preset mingw --parallel
cmake --preset wine > /dev/null
cmake --build --preset wine --parallel

# Tutto cio' che wine scrive (il prefisso, la sua HOME, i file temporanei del server)
# sta in una cartella sola, che alla fine si cancella.
stato=$(mktemp -d)
export WINEPREFIX=$stato/prefisso HOME=$stato/casa TMPDIR=$stato/tmp
mkdir -p "$HOME" "$TMPDIR"
esporta_ambiente_wine
solo_main=$stato/solo-main
mkdir "$solo_main"
trap 'wineserver -k 2> /dev/null || true; rm -rf "$stato"' EXIT
# Il prefisso si crea qui, una volta: i suoi messaggi non finiscono nei test.
entro 300 wineboot sh -c 'exec wineboot --init > /dev/null 2>&1'
entro 300 wineserver wineserver -w
wineserver -p # resta attivo fra un test e l'altro: ogni avvio costa meno
# I servizi di wine (services.exe, winedevice.exe, ...) li avvia il primo programma, e
# restano con il server. Avviati da un test ne sarebbero figli adottati: li fermerebbe
# dopo il suo caso, e un programma dei test accanto aspetterebbe il loro avvio fino al
# limite (visto sotto carico). Qui li avvia un programma che non e' dei test.
entro 300 wine sh -c 'exec wine cmd /c exit < /dev/null > /dev/null 2>&1'

ctest --preset wine --parallel "$(nproc)"

# I test che su Windows non valgono, ciascuno con il suo perche'.
awk '/^\[ RUN/ { nome = $NF } /: Skipped$/ { getline; print "saltato " nome ": " $0 }' \
    build-wine/Testing/Temporary/LastTest.log

# La riga del README si compila come e' scritta, con il g++ di MinGW-w64, e il
# programma fa sotto wine i dialoghi delle due tabelle.
test_quoziente=build-wine/test_quoziente
echo "windows: $riga"
cp main.cpp "$solo_main"
(cd "$solo_main" && bash -c "$mingw_gxx ${compila#g++ }")
confronta_dialoghi wine "$solo_main/quoziente.exe"
