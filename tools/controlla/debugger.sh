#!/usr/bin/env bash
# Esegue in gdb i comandi della sezione "Vederlo nel debugger" del README, proprio come
# sono scritti, con dividendo 10 e divisore 3, e controlla che gdb mostri la lezione:
# la q della procedura e' l'indirizzo di quoz, a e b sono copie di x e y, dopo
# *q = a / b; quoz vale 3.33333325 (il valore della figura), la q della funzione sta a
# un altro indirizzo e il valore restituito e' lo stesso. Gli indirizzi cambiano da un
# avvio all'altro: si confrontano, non si copiano.
# Uso: tools/debugger.sh   (dalla radice del progetto; pacchetto gdb)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

sessione=$(tools/comune/blocco.sh "Vederlo nel debugger" text)
compila=$(sed -n 's/^\$ \(g++ .*\)$/\1/p' <<< "$sessione")
[[ -n $compila ]] || { echo "debugger: nel README manca la riga che compila" >&2; exit 1; }
cp main.cpp "$tmp"
(cd "$tmp" && bash -c "$compila")

# Ogni comando e' preceduto da un segno, per ritrovarne l'output.
sed -n 's/^(gdb) //p' <<< "$sessione" | while IFS= read -r comando; do
    printf 'echo @@ %s\\n\n%s\n' "$comando" "$comando"
done > "$tmp/comandi"
uscita=$(cd "$tmp" && printf '10\n3\n' | gdb -q -batch -x comandi ./quoziente 2>&1)

# L'output dell'n-esimo comando con questo testo (il primo, se n manca).
output_di() {
    awk -v segno="@@ $1" -v n="${2:-1}" '$0 == segno { k++; next } /^@@ / { if (k == n) exit } k == n' <<< "$uscita"
}
# Il valore che stampa print, senza il tipo davanti a un indirizzo.
valore_di() {
    output_di "$1" | sed -n 's/^\$[0-9]* = \(([^)]*) \)\{0,1\}//p'
}
errori=0
verifica() { # descrizione, primo, secondo, uguali|diversi
    if [[ -n $2 && -n $3 ]] && { [[ $4 == uguali && $2 == "$3" ]] || [[ $4 == diversi && $2 != "$3" ]]; }; then
        echo "debugger: $1: '$2' e '$3' $4"
    else
        echo "debugger: NO, $1: '$2' e '$3' dovrebbero essere $4" >&2
        errori=$((errori + 1))
    fi
}

fermata=$(output_di run | grep '^Breakpoint 1, QuozienteP (' || true)
a=$(sed -n 's/.*(a=\([^,]*\),.*/\1/p' <<< "$fermata")
b=$(sed -n 's/.*, b=\([^,]*\),.*/\1/p' <<< "$fermata")
q=$(sed -n 's/.*, q=\([^)]*\)).*/\1/p' <<< "$fermata")
indirizzo_quoz=$(valore_di "print &quoz")
verifica "q di QuozienteP e &quoz in main" "$(valore_di "print q")" "$indirizzo_quoz" uguali
verifica "q alla fermata e &quoz" "$q" "$indirizzo_quoz" uguali
verifica "a e x" "$a" "$(valore_di "print x")" uguali
verifica "b e y" "$b" "$(valore_di "print y")" uguali
quoz=$(valore_di "print quoz")
verifica "quoz dopo *q = a / b; e il quoziente atteso" "$quoz" 3.33333325 uguali
verifica "&q di QuozienteF e &quoz" "$(valore_di "print &q")" "$indirizzo_quoz" diversi
restituito=$(output_di finish 2 | sed -n 's/^Value returned is \$[0-9]* = //p')
verifica "valore restituito da QuozienteF e quoz" "$restituito" "$quoz" uguali
# Le righe di main.cpp che la sessione del README mostra ("100<tab>    *q = a / b;").
while IFS=$'\t' read -r numero testo; do
    [[ $(sed -n "${numero}p" main.cpp) == "$testo" ]] ||
        { echo "debugger: NO, nel README la riga $numero di main.cpp non e' piu' \"$testo\"" >&2; errori=$((errori + 1)); }
done < <(grep -P '^[0-9]+\t' <<< "$sessione")
for valore in "$a" "$b" "$quoz"; do
    grep -q ">$valore<" lezione/memoria.svg ||
        { echo "debugger: NO, la figura non mostra $valore" >&2; errori=$((errori + 1)); }
done
if ((errori)); then
    echo "debugger: output di gdb:" >&2
    echo "$uscita" >&2
    exit 1
fi
