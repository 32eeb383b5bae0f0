#!/usr/bin/env bash
# Prova il README come lo usa uno studente: il codice che cita e' quello di main.cpp, e
# la riga per Linux che compila il solo main.cpp, eseguita proprio come e' scritta,
# da' un programma che fa i dialoghi dei test (gli altri test li fa il programma
# dell'avvio rapido, con lo stesso compilatore).
# Uso: tools/controlla/readme.sh [--prova]   (da qualunque cartella)
#      --prova: poi, copie del README sbagliate apposta che deve rifiutare.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tools/comune/comune.sh
leggi_riga_solo_main && leggi_risposte || exit 1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if [[ ${1:-} == --prova ]]; then
    questo=tools/controlla/readme.sh
    # Prima il controllo vero: un fatto sbagliato dei libri si dice con il suo nome,
    # non con un guasto che non trova piu' il testo da guastare.
    "$questo"
    rifiuta "una riga della lezione cambiata" "$readme" '0,/^    \*q = a \/ b;$/s//    *q = b \/ a;/' \
        "non e' in main.cpp" "$questo"
    rifiuta "la riga del solo main.cpp rotta" "$readme" 's/ -o quoziente main.cpp && / -o quoziente mian.cpp \&\& /' \
        "riga del README per il solo main.cpp" "$questo"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "la lezione senza blocchi C++" "$readme" 's/^```cpp$/```c++/' "la lezione non cita main.cpp" "$questo"
    # shellcheck disable=SC2016 # i backtick sono quelli del Markdown
    rifiuta "la riga della prima schermata con main.c" "$readme" '0,/`g++ \(.*\) main.cpp && /s//`g++ \1 main.c \&\& /' \
        "nella prosa" "$questo"
    exit 0
fi

# Ogni blocco C++ della lezione sta in main.cpp cosi' com'e', righe vuote comprese e
# nello stesso ordine.
sorgente=$(< main.cpp)
n=1
while blocco=$(tools/comune/blocco.sh "La lezione: procedura e funzione" cpp "$n" "$readme" 2> /dev/null); do
    [[ $sorgente == *"$blocco"* ]] || { echo "readme: il blocco C++ $n della lezione non e' in main.cpp:" >&2; echo "$blocco" >&2; exit 1; }
    n=$((n + 1))
done
((n > 1)) || { echo "readme: la lezione non cita main.cpp" >&2; exit 1; }
echo "readme: $((n - 1)) blocchi C++ della lezione uguali a main.cpp"

# La riga per Linux della sezione sulla riga di comando: compila il solo main.cpp e lo avvia.
echo "readme: $riga_solo_main"
# Ogni riga che nella prosa compila il programma con g++ e' quella, o la sua parte che
# compila soltanto.
citate=0
# shellcheck disable=SC2016 # i backtick sono quelli del Markdown
while IFS= read -r citata; do
    citate=$((citate + 1))
    [[ $citata == "$riga_solo_main" || $citata == "$compila_solo_main" ]] ||
        { echo "readme: NO, nella prosa \"$citata\" non e' la riga del README per il solo main.cpp ($riga_solo_main)" >&2
          exit 1; }
done < <(awk '/^ *```/ { dentro = !dentro; next } !dentro' "$readme" | tr '\n' ' ' | tr -s ' ' |
    grep -o '`g++ [^`]* -o quoziente [^`]*`' | tr -d '`')
echo "readme: le $citate righe di g++ della prosa sono questa, o la sua parte che compila"
cp main.cpp "$tmp"
(cd "$tmp" && printf '%s\n' "${risposte[@]}" | bash -c "$riga_solo_main" > /dev/null)
compila_test
prova_dialoghi "$tmp/quoziente"
