#!/usr/bin/env bash
# Misura il programma con molti divisori nulli in una pipe: quante write fa (una
# per prompt, una per i risultati), quanta memoria usa e quanto tempo impiega,
# accanto a due dialoghi di confronto compilati allo stesso modo: lo stesso in C
# con la stdio che svuota ogni prompt, e quello con std::cin e std::cout.
# E' una misura, non un test: stampa i tempi e i rapporti, e fallisce solo se il
# programma supera di 1.25 volte il dialogo in C o non sta davanti a std::cin.
# Uso: tools/misura/divisori-nulli.sh   (da qualunque cartella; pacchetti g++, strace, time,
#      hyperfine, jq)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# I prompt sono quelli dei test (test/attesi.h); le righe dei risultati, due su un
# milione, non contano per il tempo.
cat > "$tmp/c.cpp" <<'FINE'
#include "attesi.h"
#include <cstdio>
int main()
{
    float x, y;
    std::printf("%s", D.c_str());
    std::fflush(stdout);
    if (std::scanf("%f", &x) != 1)
        return 1;
    do {
        std::printf("%s", V.c_str());
        std::fflush(stdout);
        if (std::scanf("%f", &y) != 1)
            return 1;
    } while (y == 0.0f);
    std::printf("%.2f\n%.2f\n", static_cast<double>(x / y), static_cast<double>(x / y));
    return 0;
}
FINE
cat > "$tmp/cin.cpp" <<'FINE'
#include "attesi.h"
#include <iostream>
int main()
{
    float x, y;
    std::cout << D; // std::cin e' legato a std::cout: il prompt parte prima di leggere
    if (!(std::cin >> x))
        return 1;
    do {
        std::cout << V;
        if (!(std::cin >> y))
            return 1;
    } while (y == 0.0f);
    std::cout << x / y << "\n" << x / y << "\n";
    return 0;
}
FINE
for nome in c cin; do g++ -std=c++17 -O2 -I test -o "$tmp/$nome" "$tmp/$nome.cpp"; done
g++ -O2 -o "$tmp/quoziente" main.cpp

for n in 100000 1000000; do # l'ultimo resta per i tempi
    awk -v n="$n" 'BEGIN { print 10; for (i = 0; i < n; i++) print 0; print 3 }' > "$tmp/zeri"
    strace -f -c -e trace=write -o "$tmp/strace" "$tmp/quoziente" < "$tmp/zeri" > "$tmp/out"
    write=$(awk '$NF == "write" { print $4 }' "$tmp/strace")
    rss=$( { /usr/bin/time -f %M "$tmp/quoziente" < "$tmp/zeri" | cat > /dev/null; } 2>&1)
    echo "$n divisori nulli: $write write per $((n + 2)) prompt e i risultati, memoria massima ${rss} KiB"
done

# I tempi li misura hyperfine, con due giri di riscaldamento e nove misurati per
# programma, stdin e stdout su pipe (il cat e' voluto: lo stdin e' una pipe, non il
# file); di ciascuno vale il tempo migliore.
comandi=()
for p in quoziente c cin; do
    comandi+=(-n "$p" "cat $(printf '%q' "$tmp/zeri") | $(printf '%q' "$tmp/$p") | cat > /dev/null")
done
hyperfine --shell=bash --warmup 2 --runs 9 --style basic --export-json "$tmp/tempi.json" "${comandi[@]}"
migliore() { jq -r --arg p "$1" '.results[] | select(.command == $p) | .min * 1000 | floor' "$tmp/tempi.json"; }
q=$(migliore quoziente) c=$(migliore c) cin=$(migliore cin)
rapporto() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "10^6 divisori nulli, g++ -O2, il migliore di nove:"
echo "  quoziente                 $q ms"
echo "  C, fflush a ogni prompt   $c ms (quoziente: $(rapporto "$q" "$c") volte)"
echo "  std::cin e std::cout      $cin ms (quoziente: $(rapporto "$q" "$cin") volte)"
awk -v a="$q" -v b="$c" -v k="$cin" 'BEGIN { exit !(a <= 1.25 * b && a < k) }' ||
    { echo "misura: quoziente e' oltre 1.25 volte il dialogo in C, o non e' davanti a std::cin" >&2; exit 1; }
